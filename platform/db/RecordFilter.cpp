/*
 * Reads a filter expression into a small tree and tests rows against it in memory, without asking
 * the database. Text passes from the Lexer to the Parser one token at a time, and the Parser
 * appends nodes to the filter's vector, linked by index. bind() must then turn field names into
 * column numbers before matches() walks the tree from its root. A filter from blank text has no
 * nodes and no root, and lets every row pass. Errors in the text and unknown names are thrown as
 * DbError, so a caller can test an expression before it changes its own state.
 */
#include "platform/db/RecordFilter.h"

#include "platform/db/DbError.h"

namespace zav::db {

namespace {

struct Token
{
    // A default-made token is End, which is what next() returns when the text is used up.
    enum Kind { End, Name, String, Number, Op, LParen, RParen } kind = End;
    QString text;
};

[[noreturn]] void bad(const QString& why, const QString& expression)
{
    throw DbError(QString::fromLatin1(errc::kBadArguments),
                  QStringLiteral("The filter is not valid (%1): %2").arg(why, expression));
}

class Lexer
{
public:
    // Only a reference is kept, so the text must outlive the lexer. parse() meets this, as its
    // expression lives until the parser is done.
    explicit Lexer(const QString& s) : s_(s) {}

    // Gives the token at pos_ and moves past it. At the end of the text it can be called again and
    // gives End each time.
    Token next()
    {
        while (pos_ < s_.size() && s_.at(pos_).isSpace())
            ++pos_;
        Token t;
        if (pos_ >= s_.size())
            return t;
        const QChar c = s_.at(pos_);
        if (c == QLatin1Char('(')) {
            ++pos_;
            t.kind = Token::LParen;
        } else if (c == QLatin1Char(')')) {
            ++pos_;
            t.kind = Token::RParen;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            // 'text' with '' for an apostrophe; #date# reads as its text.
            t.kind = Token::String;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size())
                    bad(QStringLiteral("unterminated text"), s_);
                const QChar d = s_.at(pos_++);
                if (d == c) {
                    // Inside apostrophes two in a row stand for one and the text goes on:
                    // 'O''Brien' yields O'Brien. Between # signs there is no such doubling, so the
                    // next # ends the text.
                    if (c == QLatin1Char('\'') && pos_ < s_.size() && s_.at(pos_) == c) {
                        t.text += c;
                        ++pos_;
                        continue;
                    }
                    break;
                }
                t.text += d;
            }
        } else if (c == QLatin1Char('[')) {
            // Everything up to the first closing bracket is the name, spaces included, so a name
            // that holds a closing bracket cannot be written this way.
            const qsizetype end = s_.indexOf(QLatin1Char(']'), pos_ + 1);
            if (end < 0)
                bad(QStringLiteral("unterminated field name"), s_);
            t.kind = Token::Name;
            t.text = s_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
        } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
            t.kind = Token::Op;
            t.text = c;
            ++pos_;
            // The operators < and > may take a second character: <=, <> and >= are one token each.
            // After = nothing is joined on, so "=-5" reads as = and the number -5.
            if (pos_ < s_.size() && c != QLatin1Char('=')) {
                const QChar d = s_.at(pos_);
                if (d == QLatin1Char('=') || (c == QLatin1Char('<') && d == QLatin1Char('>'))) {
                    t.text += d;
                    ++pos_;
                }
            }
        } else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.')) {
            // A sign is part of the number, as the filter has no arithmetic. The loop takes digits
            // and points without counting them; a lone "-" or "1.2.3" becomes a Number token that
            // readLiteral() then refuses. An exponent is not read.
            const qsizetype start = pos_++;
            while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.')))
                ++pos_;
            t.kind = Token::Number;
            t.text = s_.mid(start, pos_ - start);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = pos_;
            // The dot belongs to a name, so a field written with its table, such as t.Name, is one
            // token and is looked up under that whole text.
            while (pos_ < s_.size()
                   && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == QLatin1Char('_')
                       || s_.at(pos_) == QLatin1Char('.')))
                ++pos_;
            t.kind = Token::Name;
            t.text = s_.mid(start, pos_ - start);
        } else {
            bad(QStringLiteral("unexpected '%1'").arg(c), s_);
        }
        return t;
    }

private:
    const QString& s_;
    qsizetype pos_ = 0;
};

bool isWord(const Token& t, const char* word)
{
    return t.kind == Token::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

class Parser
{
public:
    // The first token is read here, and from then on tok_ holds the next token not yet used. Each
    // parse function leaves it on the first token it could not take.
    Parser(const QString& text, FilterCase mode, std::vector<RecordFilter::Node>& nodes)
        : text_(text), lexer_(text), mode_(mode), nodes_(nodes)
    {
        advance();
    }

    int parseAll()
    {
        const int root = parseOr();
        // Text left over after a complete expression is an error; without this test "a = 1 b = 2"
        // would pass as its first half.
        if (tok_.kind != Token::End)
            bad(QStringLiteral("unexpected '%1'").arg(tok_.text), text_);
        return root;
    }

private:
    void advance() { tok_ = lexer_.next(); }

    // The operands are already in the vector when their parent is added, so a child's index is
    // below its parent's. Links are indexes because the vector may move its nodes as it grows.
    int join(RecordFilter::Node::Kind kind, int left, int right)
    {
        RecordFilter::Node n;
        n.kind = kind;
        n.left = left;
        n.right = right;
        nodes_.push_back(n);
        return int(nodes_.size()) - 1;
    }

    int parseOr()
    {
        // AND binds tighter because parseOr() takes whole AND chains as its operands. "a = 1 OR b
        // = 2 AND c = 3" stores the comparisons as 0, 1 and 2, the AND of 1 and 2 as 3, and the OR
        // of 0 and 3 as 4, which becomes the root.
        int left = parseAnd();
        while (isWord(tok_, "OR")) {
            advance();
            left = join(RecordFilter::Node::Or, left, parseAnd());
        }
        return left;
    }

    int parseAnd()
    {
        int left = parsePrimary();
        while (isWord(tok_, "AND")) {
            advance();
            left = join(RecordFilter::Node::And, left, parsePrimary());
        }
        return left;
    }

    int parsePrimary()
    {
        // A group adds no node of its own: the index of the inner expression is handed up, and the
        // brackets live on only in the shape of the tree.
        if (tok_.kind == Token::LParen) {
            advance();
            const int inner = parseOr();
            if (tok_.kind != Token::RParen)
                bad(QStringLiteral("missing ')'"), text_);
            advance();
            return inner;
        }
        if (tok_.kind != Token::Name || isWord(tok_, "AND") || isWord(tok_, "OR"))
            bad(QStringLiteral("a field name was expected"), text_);
        RecordFilter::Node n;
        n.field = tok_.text;
        advance();
        using Op = RecordFilter::Op;
        if (isWord(tok_, "IS")) {
            advance();
            n.op = Op::IsNull;
            if (isWord(tok_, "NOT")) {
                n.op = Op::IsNotNull;
                advance();
            }
            if (!isWord(tok_, "NULL"))
                bad(QStringLiteral("NULL was expected after IS"), text_);
            advance();
        } else {
            if (isWord(tok_, "LIKE"))
                n.op = Op::Like;
            else if (tok_.kind != Token::Op)
                bad(QStringLiteral("a comparison was expected after %1").arg(n.field), text_);
            else if (tok_.text == QLatin1String("="))
                n.op = Op::Eq;
            else if (tok_.text == QLatin1String("<>"))
                n.op = Op::Ne;
            else if (tok_.text == QLatin1String("<"))
                n.op = Op::Lt;
            else if (tok_.text == QLatin1String(">"))
                n.op = Op::Gt;
            else if (tok_.text == QLatin1String("<="))
                n.op = Op::Le;
            else
                n.op = Op::Ge;
            // Both LIKE and the comparison signs leave their token in place until here, so this
            // one step passes the operator for all of them.
            advance();
            readLiteral(n);
        }
        nodes_.push_back(n);
        return int(nodes_.size()) - 1;
    }

    void readLiteral(RecordFilter::Node& n)
    {
        using Op = RecordFilter::Op;
        if (tok_.kind == Token::String) {
            n.literal = tok_.text;
            // A quoted text is also tried as a number, with the outcome in parses, so that a
            // numeric field can be compared with '5' by value. numeric stays false, which keeps a
            // text field compared with '5' as text.
            n.number = tok_.text.trimmed().toDouble(&n.parses);
            n.numeric = false;
            n.folded = mode_ == CaseSensitive ? tok_.text : tok_.text.toCaseFolded();
        } else if (tok_.kind == Token::Number) {
            bool ok = false;
            n.number = tok_.text.toDouble(&ok);
            if (!ok)
                bad(QStringLiteral("'%1' is not a number").arg(tok_.text), text_);
            // A number without a point is kept as a 64-bit integer and one with a point as a
            // double; n.number holds the double used for comparing in either case.
            n.literal = tok_.text.contains(QLatin1Char('.')) ? QVariant(n.number) : QVariant(tok_.text.toLongLong());
            n.numeric = true;
            n.parses = true;
            n.folded = tok_.text;
        } else if (isWord(tok_, "NULL")) {
            if (n.op != Op::Eq && n.op != Op::Ne)
                bad(QStringLiteral("NULL can only be compared with = or <>"), text_);
            // "= NULL" and "<> NULL" are rewritten to the IS forms, since compare() lets no other
            // operator match a null value.
            n.op = n.op == Op::Eq ? Op::IsNull : Op::IsNotNull;
        } else {
            bad(QStringLiteral("a value was expected after %1").arg(n.field), text_);
        }
        // LIKE works on text, so a number is turned into its plain form: LIKE 1.50 looks for "1.5"
        // and LIKE 007 for "7".
        if (n.op == Op::Like && n.numeric)
            n.folded = n.literal.toString();
        advance();
    }

    const QString& text_;
    Lexer lexer_;
    FilterCase mode_;
    std::vector<RecordFilter::Node>& nodes_;
    Token tok_;
};

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// '*' and '%' stand for any run of characters.
bool wildcardMatch(QStringView text, QStringView pattern)
{
    // On a mismatch the match goes back to the last wildcard and lets it take one character more;
    // earlier wildcards need no second try. With "aab" and "*ab" the first a matches, the second a
    // fails against b, so starT becomes 1 and "ab" then matches from there.
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('*') || pattern[p] == QLatin1Char('%'))) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up; wildcards still left in the pattern may stand for nothing, so "smi*"
    // matches "smi".
    while (p < pattern.size() && (pattern[p] == QLatin1Char('*') || pattern[p] == QLatin1Char('%')))
        ++p;
    return p == pattern.size();
}

template <typename T>
bool ordered(RecordFilter::Op op, const T& a, const T& b)
{
    using Op = RecordFilter::Op;
    switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    case Op::Lt: return a < b;
    case Op::Gt: return a > b;
    case Op::Le: return a <= b;
    case Op::Ge: return a >= b;
    default: return false;
    }
}

}  // namespace

RecordFilter RecordFilter::parse(const QString& expression, FilterCase mode)
{
    RecordFilter f;
    f.text_ = expression;
    f.mode_ = mode;
    // Blank text returns before the parser runs, which would refuse it for want of a field name.
    // root_ stays -1.
    if (expression.trimmed().isEmpty())
        return f;
    Parser parser(expression, mode, f.nodes_);
    f.root_ = parser.parseAll();
    return f;
}

// Column numbers belong to one set of fields, so a filter has to be bound again when the fields
// change. A throw at an unknown name leaves the comparisons before it already bound.
void RecordFilter::bind(const std::function<int(const QString&)>& indexOf)
{
    for (Node& n : nodes_) {
        if (n.kind != Node::Compare)
            continue;
        n.column = indexOf(n.field);
        if (n.column < 0)
            throw DbError(QString::fromLatin1(errc::kNoSuchField),
                          QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                         "name or ordinal: %1")
                              .arg(n.field));
    }
}

bool RecordFilter::matches(const std::function<QVariant(int)>& field) const
{
    return root_ < 0 || eval(root_, field);
}

bool RecordFilter::eval(int node, const std::function<QVariant(int)>& field) const
{
    const Node& n = nodes_[size_t(node)];
    switch (n.kind) {
    // The right side is evaluated only when the left has not settled the answer, so its fields may
    // not be read at all.
    case Node::And: return eval(n.left, field) && eval(n.right, field);
    case Node::Or: return eval(n.left, field) || eval(n.right, field);
    case Node::Compare: return compare(n, field(n.column));
    }
    return false;
}

bool RecordFilter::compare(const Node& n, const QVariant& v) const
{
    const bool null = !v.isValid() || v.isNull();
    if (n.op == Op::IsNull)
        return null;
    if (n.op == Op::IsNotNull)
        return !null;
    // As in SQL, a null value passes no comparison, not even <>: "Name <> 'x'" leaves out rows
    // whose Name is null.
    if (null)
        return false;

    if (n.op != Op::Like) {
        // Numbers compare as numbers when both sides are numbers.
        const bool fieldIsNumber = isNumberType(v);
        // One numeric side is enough to try comparing by value: the text "007" equals the number
        // 7, and a numeric field 5 equals '5'. If either side does not read as a number, the
        // comparison falls through to text.
        if (n.numeric || fieldIsNumber) {
            bool ok = true;
            const double x = fieldIsNumber ? v.toDouble() : v.toString().trimmed().toDouble(&ok);
            if (ok && n.parses)
                return ordered(n.op, x, n.number);
        }
    }

    const QString text = v.toString();
    // The pattern was folded when it was parsed, so the row's text must be folded the same way
    // here; wildcardMatch() compares characters exactly.
    if (n.op == Op::Like)
        return wildcardMatch(mode_ == CaseSensitive ? text : text.toCaseFolded(), n.folded);
    // compare() gives a negative, zero or positive number, so testing it against 0 with the same
    // operator orders the texts: < holds when the result is below 0.
    if (mode_ == CaseSensitive)
        return ordered(n.op, QStringView(text).compare(QStringView(n.folded)), 0);
    return ordered(n.op, QStringView(text).compare(QStringView(n.folded), Qt::CaseInsensitive), 0);
}

}  // namespace zav::db
