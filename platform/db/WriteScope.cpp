/*
 * Keeps the lists of write scopes open on connections, and reads SQL text to tell whether it
 * changes stored data and which tables it writes. A WriteScope stands on its connection's list
 * while it lives, except while a box waits. For the SQL, judged drives the rest: Reader splits a
 * text into statements of tokens, Classifier sorts each into read or change and names its targets,
 * and the result is kept per thread and engine. ScopeTables compares such a result with what a
 * routine declared. A statement Classifier does not recognise counts as a change without a named
 * table, which only a whole-schema scope covers.
 */
#include "platform/db/WriteScope.h"

#include "platform/db/Connection.h"

#include <QHash>
#include <QStringView>
#include <QThread>

#include <mutex>

#include <algorithm>

namespace zav::db {

ScopeTables::ScopeTables(QString routine, QStringList tables, QStringList deletes)
    : routine_(std::move(routine)), tables_(std::move(tables)), deletes_(std::move(deletes))
{
}

ScopeTables ScopeTables::wholeSchema(QString routine)
{
    // The empty lists do not matter here: whole_ makes each of the cover checks answer true before
    // it looks at them.
    ScopeTables all(std::move(routine), {});
    all.whole_ = true;
    return all;
}

bool ScopeTables::covers(const QString& table) const
{
    // Mostly spelt as declared: found without folding.
    return whole_ || tables_.contains(table) || tables_.contains(table, Qt::CaseInsensitive);
}

// Kept apart from covers, so a table declared for writing alone answers false here: with tables
// {a, b} and deletes {b}, deleting from b is covered and deleting from a is not.
bool ScopeTables::coversDelete(const QString& table) const
{
    return whole_ || deletes_.contains(table) || deletes_.contains(table, Qt::CaseInsensitive);
}

bool ScopeTables::covers(const TablesChanged& changed) const
{
    // Has to come before the test of named: with the whole schema, a change that names no table
    // passes too.
    if (whole_)
        return true;
    // all_of is true for an empty list, so the isEmpty test is what stops a change without known
    // tables from passing. DELETE FROM a puts a in both lists of the change, so a must be declared
    // for writing and for deleting alike.
    return changed.named && !changed.tables.isEmpty()
        && std::all_of(changed.tables.begin(), changed.tables.end(), [this](const QString& t) { return covers(t); })
        && std::all_of(changed.deleted.begin(), changed.deleted.end(),
                       [this](const QString& t) { return coversDelete(t); });
}

namespace {

// The scopes closed while a box waits, each with the list it goes back to.
struct Closed
{
    // The shared_ptr keeps a list alive if its connection goes away while the box waits, so
    // reopening still has a list to write to. The WriteScope pointer owns nothing: the scope's
    // destructor takes its entry out.
    std::vector<std::pair<std::shared_ptr<WriteScope::Scopes>, const WriteScope*>> scopes;
};

struct Tracked
{
    // Weak, so that tracking alone does not keep a list alive. closeWhileBoxWaits skips expired
    // entries and the next call of track sweeps them out.
    std::weak_ptr<WriteScope::Scopes> scopes;
    QThread* thread;
};

// Guards gTracked, gClosed and the entries of each Closed. It is not recursive, so nothing called
// while it is held, followScopesOf included, may lock it again.
std::mutex gTrackedMutex;
std::vector<Tracked> gTracked;
// Bare pointers: the deleter made in closeWhileBoxWaits takes each one out, and the shared_ptr it
// captured keeps the record alive until then.
std::vector<Closed*> gClosed;  // this process's boxes waiting, innermost last

}  // namespace

WriteScope::WriteScope(Connection& connection, ScopeTables tables, Key)
    : scopes_(connection.writeScopes_), tables_(std::move(tables))
{
    // The list holds this object's address, so the destructor must take it out again.
    // followScopesOf comes after each change to a list, here and below, and so is given the list
    // as it now stands.
    scopes_->push_back(this);
    followScopesOf(scopes_.get());
}

WriteScope::~WriteScope()
{
    // Removed by value and not popped from the end, so scopes may end in any order. For a scope
    // that a waiting box has closed, the list has no entry and this does nothing; the entry is
    // then in a Closed record, searched below.
    scopes_->erase(std::remove(scopes_->begin(), scopes_->end(), this), scopes_->end());
    followScopesOf(scopes_.get());
    // Ended while a box waited: it does not come back.
    const std::lock_guard<std::mutex> lock(gTrackedMutex);
    // An entry left behind here would be put back on the list by the box's deleter as a pointer to
    // a destroyed scope.
    for (Closed* closed : gClosed)
        closed->scopes.erase(std::remove_if(closed->scopes.begin(), closed->scopes.end(),
                                            [this](const auto& entry) { return entry.second == this; }),
                             closed->scopes.end());
}

void WriteScope::track(const std::shared_ptr<Scopes>& scopes)
{
    const std::lock_guard<std::mutex> lock(gTrackedMutex);
    gTracked.erase(std::remove_if(gTracked.begin(), gTracked.end(), [](const Tracked& t) { return t.scopes.expired(); }),
                   gTracked.end());
    // Takes the calling thread as the list's own, so this must be called on the thread that uses
    // the connection: closeWhileBoxWaits passes over the lists of other threads.
    gTracked.push_back({scopes, QThread::currentThread()});
}

// Moves the scopes of this thread's lists into a Closed record and returns a handle whose end
// moves them back. A second box shown while the first still waits finds only the scopes opened
// since, so a scope is in one record at most.
std::shared_ptr<void> WriteScope::closeWhileBoxWaits()
{
    auto closed = std::make_shared<Closed>();
    const std::lock_guard<std::mutex> lock(gTrackedMutex);
    for (const Tracked& t : gTracked) {
        // The lock gives a share in the list for the whole turn of the loop, so it cannot vanish
        // between the test and the clear.
        const std::shared_ptr<Scopes> scopes = t.scopes.lock();
        if (!scopes || t.thread != QThread::currentThread())
            continue;
        for (const WriteScope* scope : *scopes)
            closed->scopes.emplace_back(scopes, scope);
        scopes->clear();
        followScopesOf(scopes.get());
    }
    gClosed.push_back(closed.get());
    // The pointer is only a handle; the work is in its deleter, which runs when the last copy is
    // dropped. The captured closed owns the record, so the record is still valid there and goes
    // away with the deleter.
    return std::shared_ptr<void>(closed.get(), [closed](void*) {
        const std::lock_guard<std::mutex> reopen(gTrackedMutex);
        // Taken out under the lock, so that no WriteScope destructor can later find a record that
        // is about to be freed.
        gClosed.erase(std::remove(gClosed.begin(), gClosed.end(), closed.get()), gClosed.end());
        // Back below any scope opened while the box waited and still open.
        for (auto it = closed->scopes.rbegin(); it != closed->scopes.rend(); ++it)
            it->first->insert(it->first->begin(), it->second);
        // The loop above goes backwards and inserts at the front, which keeps the old order: with
        // A and B closed and C opened since, the list goes from C to B, C and then to A, B, C.
        // Only when the lists are whole again are they passed on.
        for (const auto& [scopes, scope] : closed->scopes)
            followScopesOf(scopes.get());
    });
}

bool WriteScope::covers(const Connection& connection) const
{
    // Compares which list the two share, not what is in it, so the answer stays true while a
    // waiting box has the scope closed.
    return scopes_ == connection.writeScopes_;
}

namespace {

// A statement as the engine splits it: words, names in quotes, texts,
// numbers and marks; comments and blanks are gone.
struct Token
{
    enum Kind { Word, Name, Text, Number, Mark };
    Kind kind = Mark;
    QString text;  // a word as written, a name without its quotes, a mark
    // Only a bare word can be a keyword. A select in double quotes is a Name and one in single
    // quotes a Text, so neither matches; in the same way a bracket or semicolon inside quotes is
    // never a Mark.
    bool is(QLatin1String word) const { return kind == Word && text.compare(word, Qt::CaseInsensitive) == 0; }
    bool isMark(char c) const { return kind == Mark && text.size() == 1 && text.at(0) == QLatin1Char(c); }
};
using Statement = std::vector<Token>;

bool isWordStart(QChar c)
{
    // Any character from 0x80 up counts, letter or not. That takes in both halves of a surrogate
    // pair, so a character outside the basic plane does not split a word.
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool isWordChar(QChar c, Engine engine)
{
    // In PostgreSQL a dollar sign may continue a word but not begin one: a$b$ is a single word,
    // and next does not look for a dollar quote inside it.
    return isWordStart(c) || c.isDigit() || (engine == Engine::PostgreSQL && c == QLatin1Char('$'));
}

class Reader
{
public:
    // Keeps a view of the text and no copy, so the string must outlive the Reader.
    Reader(QStringView sql, Engine engine) : sql_(sql), engine_(engine) {}

    std::vector<Statement> statements()
    {
        // Starts with one empty statement to fill. A semicolon opens another only if the current
        // one has tokens, and an empty last one is dropped, so a;;b; gives two statements and a
        // blank text gives none.
        std::vector<Statement> all(1);
        Token t;
        while (next(t)) {
            if (t.isMark(';')) {
                if (!all.back().empty())
                    all.emplace_back();
            } else {
                all.back().push_back(t);
            }
        }
        if (all.back().empty())
            all.pop_back();
        return all;
    }

private:
    // Past the end this gives a null character, which equals none of the marks looked for, so
    // callers may look ahead without a bounds test.
    QChar at(qsizetype i) const { return i < sql_.size() ? sql_.at(i) : QChar(); }

    void skipBlanksAndComments()
    {
        while (i_ < sql_.size()) {
            const QChar c = sql_.at(i_);
            if (c.isSpace()) {
                ++i_;
            } else if (c == QLatin1Char('-') && at(i_ + 1) == QLatin1Char('-')) {
                // Stops on the line break, which the outer loop then skips as a blank; without one
                // the comment runs to the end of the text.
                while (i_ < sql_.size() && sql_.at(i_) != QLatin1Char('\n'))
                    ++i_;
            } else if (c == QLatin1Char('/') && at(i_ + 1) == QLatin1Char('*')) {
                // PostgreSQL nests block comments; SQLite ends at the first */.
                int depth = 0;
                // The first turn takes the opening pair itself and makes the depth 1. With one
                // comment inside another, PostgreSQL counts 1, 2, 1, 0, while SQLite stays at 1
                // and is out at the first closing pair. A comment never closed takes the rest of
                // the text.
                while (i_ < sql_.size()) {
                    if (sql_.at(i_) == QLatin1Char('/') && at(i_ + 1) == QLatin1Char('*')
                        && (depth == 0 || engine_ == Engine::PostgreSQL)) {
                        ++depth;
                        i_ += 2;
                    } else if (sql_.at(i_) == QLatin1Char('*') && at(i_ + 1) == QLatin1Char('/')) {
                        i_ += 2;
                        if (--depth == 0)
                            break;
                    } else {
                        ++i_;
                    }
                }
            } else {
                return;
            }
        }
    }

    // From the opening quote at i_ to past its closing one; a doubled quote
    // stands for itself, and with `backslash` a backslash escapes the next.
    QString quoted(QChar close, bool doubles, bool backslash)
    {
        QString out;
        ++i_;
        while (i_ < sql_.size()) {
            const QChar c = sql_.at(i_);
            if (backslash && c == QLatin1Char('\\') && i_ + 1 < sql_.size()) {
                // The escaped character is kept as it stands, so \n gives n. What counts is that
                // an escaped quote does not end the text.
                out += sql_.at(i_ + 1);
                i_ += 2;
            } else if (c == close) {
                // In 'it''s' the first inner quote finds its twin, adds one quote and moves on by
                // two; the last quote has no twin and ends the token, giving it's. Names in square
                // brackets pass doubles as false and end at the first closing bracket.
                if (doubles && at(i_ + 1) == close) {
                    out += c;
                    i_ += 2;
                } else {
                    ++i_;
                    return out;
                }
            } else {
                out += c;
                ++i_;
            }
        }
        // No closing quote was found: all that follows belongs to this token, and i_ is at the
        // end.
        return out;
    }

    // $tag$ ... $tag$ at i_, when it is one.
    bool dollarQuoted(Token& t)
    {
        // Each return of false comes before i_ or t is touched, so next can go on to its other
        // cases. The shortest tag is $$, with nothing between the signs.
        qsizetype j = i_ + 1;
        if (j < sql_.size() && sql_.at(j).isDigit())
            return false;  // $1, a parameter
        while (j < sql_.size() && sql_.at(j) != QLatin1Char('$') && (isWordStart(sql_.at(j)) || sql_.at(j).isDigit()))
            ++j;
        if (j >= sql_.size() || sql_.at(j) != QLatin1Char('$'))
            return false;
        // For $q$a;b$q$ with i_ at 0, j is 2, the tag is $q$, end is 6, the text is a;b and i_
        // becomes 9. The semicolon inside therefore splits no statement. Without a closing tag the
        // text runs to the end.
        const QStringView tag = sql_.mid(i_, j - i_ + 1);
        const qsizetype end = sql_.indexOf(tag, j + 1);
        t.kind = Token::Text;
        t.text = sql_.mid(j + 1, (end < 0 ? sql_.size() : end) - j - 1).toString();
        i_ = end < 0 ? sql_.size() : end + tag.size();
        return true;
    }

    bool next(Token& t)
    {
        skipBlanksAndComments();
        if (i_ >= sql_.size())
            return false;
        // The order of the tests matters: the prefixes E and U& must be tried before plain words,
        // or E'a\'b' would be read as the word E and a text ending at the escaped quote.
        // dollarQuoted fills t and moves i_ itself, so its branch has nothing left to do.
        const QChar c = sql_.at(i_);
        const bool pg = engine_ == Engine::PostgreSQL;
        // statements passes the same Token each time, so what the last call left in it is cleared
        // first.
        t = Token();
        if (c == QLatin1Char('\'')) {
            t.kind = Token::Text;
            t.text = quoted(c, true, false);
        } else if (c == QLatin1Char('"')) {
            t.kind = Token::Name;
            t.text = quoted(c, true, false);
        } else if (!pg && c == QLatin1Char('[')) {
            t.kind = Token::Name;
            t.text = quoted(QLatin1Char(']'), false, false);
        } else if (!pg && c == QLatin1Char('`')) {
            t.kind = Token::Name;
            t.text = quoted(c, true, false);
        } else if (pg && c == QLatin1Char('$') && dollarQuoted(t)) {
        } else if (pg && (c == QLatin1Char('E') || c == QLatin1Char('e')) && at(i_ + 1) == QLatin1Char('\'')) {
            ++i_;
            t.kind = Token::Text;
            t.text = quoted(QLatin1Char('\''), true, true);
        } else if ((c == QLatin1Char('U') || c == QLatin1Char('u')) && at(i_ + 1) == QLatin1Char('&')
                   && (at(i_ + 2) == QLatin1Char('\'') || at(i_ + 2) == QLatin1Char('"')) && pg) {
            i_ += 2;
            const QChar q = sql_.at(i_);
            t.kind = q == QLatin1Char('"') ? Token::Name : Token::Text;
            t.text = quoted(q, true, false);
        } else if (isWordStart(c)) {
            const qsizetype start = i_;
            while (i_ < sql_.size() && isWordChar(sql_.at(i_), engine_))
                ++i_;
            t.kind = Token::Word;
            t.text = sql_.mid(start, i_ - start).toString();
        } else if (c.isDigit()) {
            const qsizetype start = i_;
            // Letters are taken along, so 0x1F, 1e5 and 1.5 are one token each. 1e-5 comes apart
            // into 1e, a minus and 5, which no test in Classifier depends on.
            while (i_ < sql_.size() && (sql_.at(i_).isLetterOrNumber() || sql_.at(i_) == QLatin1Char('.')))
                ++i_;
            t.kind = Token::Number;
            t.text = sql_.mid(start, i_ - start).toString();
        } else {
            t.kind = Token::Mark;
            t.text = QString(c);
            ++i_;
        }
        return true;
    }

    QStringView sql_;
    Engine engine_;
    qsizetype i_ = 0;
};

bool oneOf(const Token& t, std::initializer_list<QLatin1String> words)
{
    return std::any_of(words.begin(), words.end(), [&t](QLatin1String w) { return t.is(w); });
}

class Classifier
{
public:
    // Holds a reference to the statement, which must outlive the Classifier.
    Classifier(const Statement& s, Engine engine) : s_(s), engine_(engine) {}

    // True when the statement is known to change nothing stored.
    bool isRead() { return readFrom(0, s_.size()); }

    // The tables a change names as its targets.
    TablesChanged targets()
    {
        TablesChanged out;
        targetsFrom(0, s_.size(), out);
        return out;
    }

private:
    // False at or past the end, so callers may step i ahead, as for IF NOT EXISTS, and ask without
    // a bounds test.
    bool is(size_t i, size_t end, QLatin1String w) const { return i < end && s_[i].is(w); }

    // Past the bracket that opens at `i`.
    size_t closing(size_t i, size_t end) const
    {
        // For ( a ( b ) c ) d, counted from 0, the depth goes 1, 2, 1, 0 and the result is 7, the
        // index of d. An unclosed bracket gives end.
        int depth = 0;
        for (; i < end; ++i) {
            if (s_[i].isMark('('))
                ++depth;
            else if (s_[i].isMark(')') && --depth == 0)
                return i + 1;
        }
        return end;
    }

    // A WITH's common tables: calls `body` for each one's bracketed body
    // and returns where the main statement starts.
    template <typename Body>
    size_t commonTables(size_t i, size_t end, Body body) const
    {
        ++i;  // WITH
        if (is(i, end, QLatin1String("RECURSIVE")))
            ++i;
        while (i < end) {
            // name [(columns)] AS [NOT] [MATERIALIZED] ( body )
            ++i;
            if (i < end && s_[i].isMark('('))
                i = closing(i, end);
            // Returning end says that this is not a WITH of the known shape. readFrom then does
            // not call it a read, and targetsFrom clears named.
            if (!is(i, end, QLatin1String("AS")))
                return end;
            ++i;
            if (is(i, end, QLatin1String("NOT")))
                ++i;
            if (is(i, end, QLatin1String("MATERIALIZED")))
                ++i;
            if (i >= end || !s_[i].isMark('('))
                return end;
            // In WITH a AS (SELECT 1) DELETE FROM t the bracket opens at token 3 and after is 7,
            // so body gets the range 4 to 6, without its brackets, and the main statement starts
            // at 7, the DELETE.
            const size_t after = closing(i, end);
            body(i + 1, after - 1);
            i = after;
            if (i < end && s_[i].isMark(','))
                ++i;
            else
                break;
        }
        return i;
    }

    // Functions that change what is stored, or the session's guard, from
    // within a query.
    static bool writingFunction(const Token& t)
    {
        // Names in quotes count too, since "nextval"('s') calls the same function as the bare
        // word.
        if (t.kind != Token::Word && t.kind != Token::Name)
            return false;
        const QString name = t.text.toLower();
        static const QStringList exact{QStringLiteral("nextval"), QStringLiteral("setval"),
                                       QStringLiteral("set_config"), QStringLiteral("dblink"),
                                       QStringLiteral("dblink_exec"), QStringLiteral("pg_notify"),
                                       QStringLiteral("load_extension"), QStringLiteral("writefile"),
                                       QStringLiteral("edit"), QStringLiteral("txid_current"),
                                       QStringLiteral("pg_current_xact_id"), QStringLiteral("pg_import_system_collations"),
                                       QStringLiteral("pg_terminate_backend"), QStringLiteral("pg_cancel_backend"),
                                       QStringLiteral("pg_reload_conf"), QStringLiteral("pg_switch_wal"),
                                       QStringLiteral("pg_rotate_logfile"), QStringLiteral("pg_promote")};
        return exact.contains(name) || name.startsWith(QLatin1String("lo_"))
            || name.startsWith(QLatin1String("pg_file_")) || name.startsWith(QLatin1String("pg_create_"))
            || name.startsWith(QLatin1String("pg_drop_")) || name.startsWith(QLatin1String("pg_replication_"))
            || name.startsWith(QLatin1String("pg_logical_")) || name.startsWith(QLatin1String("pg_stat_reset"))
            || name.startsWith(QLatin1String("dblink_")) || name.startsWith(QLatin1String("pg_sequence_"))
            || name == QLatin1String("loread") || name == QLatin1String("lowrite");
    }

    // A query: SELECT, VALUES or TABLE, with nothing in it that stores
    // (SELECT ... INTO makes a table) or calls a writing function.
    bool queryReads(size_t i, size_t end) const
    {
        // Walks all tokens, brackets and all, so an INTO or a function call inside a subquery is
        // met in the same pass.
        for (size_t j = i; j < end; ++j) {
            const Token& t = s_[j];
            if (t.is(QLatin1String("INTO")))
                return false;
            // Only the token right before the bracket is tested, so a schema in front makes no
            // difference: in pg_catalog.nextval('s') that token is nextval. A column called edit
            // with no bracket after it is no call.
            if (j + 1 < end && s_[j + 1].isMark('(') && writingFunction(t))
                return false;
            // A query within a query: each is read the same way.
            if (t.is(QLatin1String("WITH")) && j > i) {
                // The bodies go through readFrom because one may be a DELETE or an UPDATE, which
                // this walk over the tokens does not look for.
                bool reads = true;
                commonTables(j, end, [&](size_t b, size_t e) { reads = reads && readFrom(b, e); });
                if (!reads)
                    return false;
            }
        }
        return true;
    }

    bool readFrom(size_t i, size_t end) const
    {
        // Opening brackets are dropped without their partners; the closing ones left over mean
        // nothing to the tests that follow.
        while (i < end && s_[i].isMark('('))
            ++i;
        if (i >= end)
            return true;
        const Token& t = s_[i];
        if (oneOf(t, {QLatin1String("SELECT"), QLatin1String("VALUES"), QLatin1String("TABLE")}))
            return queryReads(i, end);
        if (t.is(QLatin1String("WITH"))) {
            bool reads = true;
            const size_t main = commonTables(i, end, [&](size_t b, size_t e) { reads = reads && readFrom(b, e); });
            // One body that writes is enough: WITH a AS (DELETE FROM t RETURNING id) SELECT id
            // FROM a is a change, although its main statement is a SELECT.
            return reads && main < end && readFrom(main, end);
        }
        if (t.is(QLatin1String("EXPLAIN"))) {
            // EXPLAIN ANALYZE runs the statement: read as what it explains.
            size_t j = i + 1;
            if (j < end && s_[j].isMark('('))
                j = closing(j, end);
            // Options may come in brackets, skipped above, or as bare words, skipped here. A plain
            // EXPLAIN DELETE is judged by its DELETE as well and so counts as a change, with or
            // without ANALYZE.
            while (j < end && oneOf(s_[j], {QLatin1String("ANALYZE"), QLatin1String("ANALYSE"),
                                             QLatin1String("VERBOSE"), QLatin1String("QUERY"), QLatin1String("PLAN")}))
                ++j;
            return readFrom(j, end);
        }
        if (oneOf(t, {QLatin1String("COMMIT"), QLatin1String("END"), QLatin1String("ROLLBACK"),
                      QLatin1String("ABORT"), QLatin1String("SAVEPOINT"), QLatin1String("RELEASE"),
                      QLatin1String("SHOW")}))
            return true;
        if (oneOf(t, {QLatin1String("BEGIN"), QLatin1String("START")}))
            return !switchesToWrite(i + 1, end);
        if (t.is(QLatin1String("SET")))
            return setReads(i + 1, end);
        if (t.is(QLatin1String("RESET"))) {
            // RESET ALL, or of the guard, would lift it.
            return i + 1 < end && !oneOf(s_[i + 1], {QLatin1String("ALL"), QLatin1String("SESSION"),
                                                      QLatin1String("default_transaction_read_only"),
                                                      QLatin1String("transaction_read_only"), QLatin1String("ROLE")});
        }
        if (t.is(QLatin1String("PRAGMA")))
            return pragmaReads(i + 1, end);
        // Anything not recognised above is a change. A new kind of reading statement has to be
        // added here before it can run without a scope.
        return false;
    }

    // BEGIN or START TRANSACTION that asks for READ WRITE.
    bool switchesToWrite(size_t i, size_t end) const
    {
        // Written as j + 1 < end and not j < end - 1, because the unsigned end - 1 would wrap
        // round for an end of 0.
        for (size_t j = i; j + 1 < end; ++j)
            if (s_[j].is(QLatin1String("READ")) && s_[j + 1].is(QLatin1String("WRITE")))
                return true;
        return false;
    }

    bool setReads(size_t i, size_t end) const
    {
        // Skipped so that the word after it decides: SET SESSION CHARACTERISTICS AS TRANSACTION
        // READ WRITE is judged by CHARACTERISTICS, and SET LOCAL work_mem by work_mem.
        if (i < end && oneOf(s_[i], {QLatin1String("SESSION"), QLatin1String("LOCAL")}))
            ++i;
        if (i >= end)
            return true;
        const Token& name = s_[i];
        // oneOf matches bare words only, so a setting written in quotes would pass the list; the
        // test on read_only catches the guard's settings in that form.
        if (oneOf(name, {QLatin1String("CHARACTERISTICS"), QLatin1String("ROLE"), QLatin1String("AUTHORIZATION"),
                         QLatin1String("default_transaction_read_only"), QLatin1String("transaction_read_only"),
                         QLatin1String("session_authorization"), QLatin1String("role"),
                         QLatin1String("session_replication_role")})
            || (name.kind == Token::Name
                && name.text.contains(QLatin1String("read_only"), Qt::CaseInsensitive)))
            return false;
        if (name.is(QLatin1String("TRANSACTION")))
            return !switchesToWrite(i + 1, end);
        return true;
    }

    // PRAGMA name, name = value or name(value): a read when it only asks,
    // or sets what this connection alone does.
    bool pragmaReads(size_t i, size_t end) const
    {
        // Steps over a schema: in main.user_version the name judged is user_version.
        if (i + 1 < end && s_[i + 1].isMark('.'))
            i += 2;
        if (i >= end)
            return true;
        const Token& name = s_[i];
        if (name.kind != Token::Word && name.kind != Token::Name)
            return false;
        const QString n = name.text.toLower();
        // Whatever follows the name counts as setting it, be it = value or (value). The lists in
        // asks and connectionOnly are tried first, so table_info(t) is still a read.
        const bool sets = i + 1 < end;
        static const QStringList asks{QStringLiteral("table_info"), QStringLiteral("table_xinfo"),
                                      QStringLiteral("table_list"), QStringLiteral("index_list"),
                                      QStringLiteral("index_info"), QStringLiteral("index_xinfo"),
                                      QStringLiteral("foreign_key_list"), QStringLiteral("foreign_key_check"),
                                      QStringLiteral("integrity_check"), QStringLiteral("quick_check"),
                                      QStringLiteral("database_list"), QStringLiteral("collation_list"),
                                      QStringLiteral("function_list"), QStringLiteral("module_list"),
                                      QStringLiteral("pragma_list"), QStringLiteral("compile_options"),
                                      QStringLiteral("data_version"), QStringLiteral("freelist_count"),
                                      QStringLiteral("page_count")};
        if (asks.contains(n))
            return true;
        static const QStringList connectionOnly{
            QStringLiteral("foreign_keys"), QStringLiteral("busy_timeout"), QStringLiteral("cache_size"),
            QStringLiteral("temp_store"), QStringLiteral("case_sensitive_like"), QStringLiteral("synchronous"),
            QStringLiteral("recursive_triggers"), QStringLiteral("defer_foreign_keys"), QStringLiteral("mmap_size"),
            QStringLiteral("threads"), QStringLiteral("cell_size_check"), QStringLiteral("automatic_index"),
            QStringLiteral("reverse_unordered_selects"), QStringLiteral("trusted_schema"),
            QStringLiteral("cache_spill"), QStringLiteral("soft_heap_limit"), QStringLiteral("hard_heap_limit"),
            QStringLiteral("analysis_limit"), QStringLiteral("short_column_names"), QStringLiteral("full_column_names")};
        if (connectionOnly.contains(n))
            return true;
        // Asking the value of anything else reads it; setting it, or one
        // that acts when named (optimize, wal_checkpoint, incremental_vacuum,
        // shrink_memory), is a change, as is the guard query_only itself.
        static const QStringList acts{QStringLiteral("optimize"), QStringLiteral("wal_checkpoint"),
                                      QStringLiteral("incremental_vacuum"), QStringLiteral("shrink_memory"),
                                      QStringLiteral("query_only"), QStringLiteral("writable_schema")};
        // user_version alone is thus a read and user_version = 5 a change, while query_only is a
        // change even when only asked for.
        return !sets && !acts.contains(n);
    }

    // A table name at `i` (schema.name, in quotes or not); moves past it.
    bool tableAt(size_t& i, size_t end, TablesChanged& out) const
    {
        if (i >= end || (s_[i].kind != Token::Word && s_[i].kind != Token::Name))
            return false;
        // Only the name after the dot is kept, so main.orders and orders both give orders, and
        // scopes declare tables without a schema. When there is no name here, neither i nor out
        // has changed.
        QString name = s_[i].text;
        ++i;
        if (i + 1 < end && s_[i].isMark('.') && (s_[i + 1].kind == Token::Word || s_[i + 1].kind == Token::Name)) {
            name = s_[i + 1].text;
            i += 2;
        }
        out.tables << name;
        return true;
    }

    void skipWords(size_t& i, size_t end, std::initializer_list<QLatin1String> words) const
    {
        while (i < end && oneOf(s_[i], words))
            ++i;
    }

    // Adds to out and only ever lowers named, so it can call itself for each body of a WITH and
    // for its main statement and gather them all in one result. A read adds nothing and leaves
    // named as it was.
    void targetsFrom(size_t i, size_t end, TablesChanged& out) const
    {
        while (i < end && s_[i].isMark('('))
            ++i;
        if (i >= end || readFrom(i, end))
            return;
        const Token& t = s_[i];
        bool named = false;
        // From here i is past the first word, which is why the WITH case passes i - 1.
        ++i;
        if (t.is(QLatin1String("WITH"))) {
            const size_t main = commonTables(i - 1, end, [&](size_t b, size_t e) { targetsFrom(b, e, out); });
            if (main < end)
                targetsFrom(main, end, out);
            else
                out.named = false;
            return;
        }
        if (t.is(QLatin1String("INSERT")) || t.is(QLatin1String("REPLACE"))) {
            if (is(i, end, QLatin1String("OR")))
                i += 2;
            // i moves past INTO only if it is there. The scan that follows begins after the
            // table's name, so in INSERT INTO edit (a) the table is not taken for a call of edit.
            // With VALUES (nextval('s')) the table is listed but named ends up false.
            named = is(i, end, QLatin1String("INTO")) && tableAt(++i, end, out);
            // INSERT ... SELECT reads; a writing function in it is no table.
            if (named && !queryReads(i, end))
                named = false;
        } else if (t.is(QLatin1String("UPDATE"))) {
            if (is(i, end, QLatin1String("OR")))
                i += 2;
            skipWords(i, end, {QLatin1String("ONLY")});
            named = tableAt(i, end, out) && queryReadsIgnoringInto(i, end);
        } else if (t.is(QLatin1String("DELETE"))) {
            named = is(i, end, QLatin1String("FROM")) && tableAt(++i, end, out);
            if (named) {
                // tableAt has just added this table, so it is the last in the list. It stands in
                // both lists, and a scope must declare it in both.
                out.deleted << out.tables.back();
                skipWords(i, end, {QLatin1String("ONLY")});
                named = queryReadsIgnoringInto(i, end);
            }
        } else if (t.is(QLatin1String("CREATE"))) {
            skipWords(i, end, {QLatin1String("TEMP"), QLatin1String("TEMPORARY"), QLatin1String("UNLOGGED"),
                                QLatin1String("UNIQUE")});
            if (is(i, end, QLatin1String("TABLE"))) {
                ++i;
                // Passes IF NOT EXISTS, three words; ALTER and DROP have IF EXISTS and pass two.
                if (is(i, end, QLatin1String("IF")))
                    i += 3;
                named = tableAt(i, end, out);
            } else if (is(i, end, QLatin1String("INDEX"))) {
                // An index counts as a change to its table, so its own name is passed over up to
                // ON. If there is no ON, i ends up past the end and tableAt answers false.
                while (i < end && !s_[i].is(QLatin1String("ON")))
                    ++i;
                ++i;
                skipWords(i, end, {QLatin1String("ONLY")});
                named = tableAt(i, end, out);
            }
        } else if (t.is(QLatin1String("ALTER"))) {
            if (is(i, end, QLatin1String("TABLE"))) {
                ++i;
                if (is(i, end, QLatin1String("IF")))
                    i += 2;
                // The search for RENAME covers the rest of the statement, so renaming a column
                // leaves named false as well.
                skipWords(i, end, {QLatin1String("ONLY")});
                // RENAME TO makes a name no scope declared.
                named = tableAt(i, end, out)
                    && std::none_of(s_.begin() + qsizetype(i), s_.begin() + qsizetype(end),
                                    [](const Token& k) { return k.is(QLatin1String("RENAME")); });
            }
        } else if (t.is(QLatin1String("DROP")) || t.is(QLatin1String("TRUNCATE"))) {
            const bool drop = t.is(QLatin1String("DROP"));
            if (drop ? is(i, end, QLatin1String("TABLE")) : true) {
                if (is(i, end, QLatin1String("TABLE")))
                    ++i;
                if (drop && is(i, end, QLatin1String("IF")))
                    i += 2;
                skipWords(i, end, {QLatin1String("ONLY")});
                // Marks where this statement's tables begin, so that only these are copied to
                // deleted: DROP TABLE a, b adds both names to both lists.
                const qsizetype first = out.tables.size();
                named = tableAt(i, end, out);
                while (named && i < end && s_[i].isMark(','))
                    named = tableAt(++i, end, out);
                out.deleted << out.tables.mid(first);
                // CASCADE reaches tables it does not name.
                if (is(i, end, QLatin1String("CASCADE")))
                    named = false;
            }
        }
        // Cleared and never set, so one unnamed target among several statements or bodies is
        // enough to need the whole schema.
        if (!named)
            out.named = false;
    }

    // UPDATE and DELETE take INTO nowhere, but a writing function in them
    // is still no table.
    bool queryReadsIgnoringInto(size_t i, size_t end) const
    {
        for (size_t j = i; j + 1 < end; ++j)
            if (s_[j + 1].isMark('(') && writingFunction(s_[j]))
                return false;
        return true;
    }

    const Statement& s_;
    Engine engine_;
};

}  // namespace

namespace {

// What a statement text changes, read once per text: a save of many rows
// sends the same few texts again and again. Each thread its own.
struct Judged
{
    bool changes = false;
    TablesChanged tables;
};

// The reference is good only until this thread's next call for the same engine, which may clear or
// grow the table, so callers copy what they need at once.
const Judged& judged(const QString& sql, Engine engine)
{
    // One table per engine, since the same text can read differently in each: 0 for SQLite, 1 for
    // PostgreSQL.
    thread_local QHash<QString, Judged> known[2];
    // The text judged last, asked again for its tables right after.
    thread_local QString lastText[2];
    thread_local const Judged* last[2] = {nullptr, nullptr};
    const int e = engine == Engine::PostgreSQL ? 1 : 0;
    if (last[e] && sql == lastText[e])
        return *last[e];
    QHash<QString, Judged>& texts = known[e];
    // A value's place holds until the next insert, which sets it anew.
    last[e] = nullptr;
    const auto it = texts.constFind(sql);
    if (it != texts.constEnd()) {
        lastText[e] = sql;
        return *(last[e] = &it.value());
    }
    // Bounds the memory when texts carry their values and so differ each time. Everything goes at
    // once, which is why last was set to null before this.
    if (texts.size() >= 256)
        texts.clear();
    Judged out;
    Reader reader(sql, engine);
    for (const Statement& s : reader.statements()) {
        Classifier classifier(s, engine);
        // Over several statements changes is true if one of them changes something, and named only
        // if all are named: SELECT 1; UPDATE t SET a = 1 gives changes true and the tables {t}.
        out.changes = out.changes || !classifier.isRead();
        const TablesChanged one = classifier.targets();
        out.tables.tables << one.tables;
        out.tables.deleted << one.deleted;
        out.tables.named = out.tables.named && one.named;
    }
    // Tells upper from lower case, so T and t would both stay; ScopeTables::covers folds them
    // later.
    out.tables.tables.removeDuplicates();
    out.tables.deleted.removeDuplicates();
    const Judged& stored = texts.insert(sql, out).value();
    lastText[e] = sql;
    return *(last[e] = &stored);
}

}  // namespace

bool ChangesStoredData(const QString& sql, Engine engine)
{
    return judged(sql, engine).changes;
}

bool ChangesStoredData(const QString& sql)
{
    // The engines can disagree: with a comment opened twice, closed once and followed by DELETE
    // FROM t, PostgreSQL is still inside the comment and sees nothing, while SQLite sees the
    // DELETE, so the answer is true.
    return ChangesStoredData(sql, Engine::SQLite) || ChangesStoredData(sql, Engine::PostgreSQL);
}

TablesChanged TablesChangedBy(const QString& sql, Engine engine)
{
    return judged(sql, engine).tables;
}

}  // namespace zav::db
