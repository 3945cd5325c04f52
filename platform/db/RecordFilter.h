#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace zav::db {

// How a filter compares text: without regard to case (as ADO does), or
// exactly (for enciphered columns).
enum class FilterCase { Insensitive, Sensitive };
inline constexpr FilterCase CaseInsensitive = FilterCase::Insensitive;
inline constexpr FilterCase CaseSensitive = FilterCase::Sensitive;

// A recordset filter or find expression as ADO takes it:
//   UserID = 5 AND (UserName = 'O''Brien' OR UserName LIKE 'Smi*')
// Comparisons are field op literal with op one of = <> < > <= >= LIKE (or
// "field IS [NOT] NULL"); literals are integers, decimals, quoted strings
// with doubled apostrophes, or NULL; * and % are wildcards of LIKE. A field
// is a bare name or [a name]. Comparisons join with AND and OR (AND binds
// tighter) and parentheses.
class RecordFilter
{
public:
    RecordFilter() = default;
    // Throws DbError (3001) when the text is not a valid expression. Empty
    // text gives an empty filter, which every row passes.
    static RecordFilter parse(const QString& expression, FilterCase mode = CaseInsensitive);

    bool isEmpty() const { return nodes_.empty(); }
    const QString& text() const { return text_; }

    // Resolves field names to column indexes; throws DbError (3265) for a
    // name that indexOf() does not know (it returns -1).
    void bind(const std::function<int(const QString&)>& indexOf);
    // Whether a row passes; field(column) gives the row's value of a column.
    // Call bind() first.
    bool matches(const std::function<QVariant(int)>& field) const;

    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, IsNotNull };
    struct Node
    {
        enum Kind { And, Or, Compare } kind = Compare;
        int left = -1, right = -1;  // And / Or
        QString field;              // Compare
        int column = -1;
        Op op = Op::Eq;
        QVariant literal;           // invalid: NULL
        bool numeric = false;       // literal is a number
        bool parses = false;        // literal reads as a number (also quoted)
        double number = 0;
        QString folded;             // literal text, case-folded unless Sensitive
    };

private:
    bool eval(int node, const std::function<QVariant(int)>& field) const;
    bool compare(const Node& n, const QVariant& v) const;

    QString text_;
    FilterCase mode_ = CaseInsensitive;
    std::vector<Node> nodes_;
    int root_ = -1;
};

}  // namespace zav::db
