/*
 * Turns a condition text and its bound values into one ClickHouse expression by recursive descent.
 * Tokenize cuts the whole text up first; Parser then walks the tokens from left to right, one
 * method per level of precedence, and each method returns the finished SQL of its part.
 * Placeholders take their values in the order they are met, so the walk must read each token once
 * and in order. Whatever the grammar does not know ends in Refuse, which throws, so no partial
 * expression reaches the caller.
 */
#include "analyzer/store/ClickHouseCondition.h"
#include "analyzer/store/ClickHouseSql.h"
#include "analyzer/store/JetRegex.h"
#include "common/ErrorReport.h"
#include <vector>

namespace quilvo {

namespace {

enum class TokenKind { Word, Number, Text, Placeholder, Symbol, End };

struct Token {
    // End doubles as the default, so a token counts as the end of the text until Tokenize gives it
    // another kind.
    TokenKind kind = TokenKind::End;
    QString text; // a word, number or symbol as written; a literal's value
    // Offset in the condition text where the token starts, counted from 0 in UTF-16 units; error
    // messages quote it.
    qsizetype at = 0;
};

[[noreturn]] void Refuse(const QString &why)
{
    throw StepError(QStringLiteral("cannot run the condition on ClickHouse: %1").arg(why));
}

// Everything from 0x80 up counts, so Japanese column names such as 接続日時 come out as one word, and
// so do surrogate halves.
bool IsWordCharacter(QChar c)
{
    return c.unicode() >= 0x80 || c.isLetterOrNumber() || c == QLatin1Char('_');
}

std::vector<Token> Tokenize(const QString &text)
{
    std::vector<Token> tokens;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        // Only the plain space separates tokens; a tab or a line break falls through to the
        // refusal at the end of the chain.
        if (c == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        Token token;
        token.at = i;
        if (c == QLatin1Char('\'')) {
            token.kind = TokenKind::Text;
            // Starts by stepping over the opening quote. A doubled quote stands for one quote
            // inside the text: 'it''s' gives it's, while a single quote ends the literal. The
            // token keeps the value without its quotes, so it must be quoted again on output.
            for (++i;; ++i) {
                if (i >= text.size())
                    Refuse(QStringLiteral("unterminated text at %1").arg(token.at));
                if (text.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\'')) {
                        token.text += QLatin1Char('\'');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.text += text.at(i);
            }
        } else if (c.isDigit() && c.unicode() < 0x80) {
            token.kind = TokenKind::Number;
            while (i < text.size() && text.at(i).unicode() < 0x80 && text.at(i).isDigit())
                token.text += text.at(i++);
        } else if (IsWordCharacter(c)) {
            token.kind = TokenKind::Word;
            while (i < text.size() && IsWordCharacter(text.at(i)))
                token.text += text.at(i++);
        } else if (c == QLatin1Char('?')) {
            token.kind = TokenKind::Placeholder;
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            token.kind = TokenKind::Symbol;
            token.text = c;
            // Takes a following = into the same token, so <= is one operator and not < followed by
            // =.
            if (++i < text.size() && text.at(i) == QLatin1Char('='))
                token.text += text.at(i++);
        } else if (c == QLatin1Char('=') || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',')) {
            token.kind = TokenKind::Symbol;
            token.text = c;
            ++i;
        } else {
            Refuse(QStringLiteral("unexpected '%1' at %2").arg(c).arg(i));
        }
        tokens.push_back(token);
    }
    // The closing End token lets peek() look ahead without a bounds check: takeKeyword and
    // takeSymbol never match it, so they cannot step past it.
    tokens.push_back({TokenKind::End, {}, text.size()});
    return tokens;
}

bool IsComparison(const Token &token)
{
    static const QStringList operators{QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                       QStringLiteral(">="), QStringLiteral("=")};
    return token.kind == TokenKind::Symbol && operators.contains(token.text);
}

// "YYYY-MM-DD HH:MM:SS", a time a DateTime holds.
bool IsStorableTime(const QString &text)
{
    return DateTimeSeconds(text.toStdString()) >= 0;
}

// Folds A-Z only, to agree with the server's lower() on the column side. QString::toLower would
// also change letters such as Ä, which lower() leaves alone, and equal texts would then differ.
QString AsciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}

class Parser {
public:
    Parser(const SqlCondition &condition) : m_tokens(Tokenize(condition.text)), m_values(condition.values) {}

    std::string parse()
    {
        std::string result = parseOr();
        // parseOr stops at the first token it cannot use, so leftovers such as a surplus closing
        // parenthesis are caught here.
        if (peek().kind != TokenKind::End)
            refuseAt(peek());
        // Too few values are refused in nextText; this catches values left over, which would mean
        // that text and values do not belong together.
        if (m_nextValue != m_values.size())
            Refuse(QStringLiteral("%1 values for %2 placeholders").arg(m_values.size()).arg(m_nextValue));
        return result;
    }

private:
    const Token &peek() const { return m_tokens[m_pos]; }
    // The reference stays valid while parsing goes on, since m_tokens is not changed after
    // construction.
    const Token &take() { return m_tokens[m_pos++]; }

    bool takeKeyword(const char *keyword)
    {
        // Only Word tokens qualify, so a quoted 'or' remains a value. Case is ignored, which lets
        // one call accept NOT, Not and not.
        if (peek().kind == TokenKind::Word && peek().text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) {
            ++m_pos;
            return true;
        }
        return false;
    }

    bool takeSymbol(const char *symbol)
    {
        if (peek().kind == TokenKind::Symbol && peek().text == QLatin1String(symbol)) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void expectSymbol(const char *symbol)
    {
        if (!takeSymbol(symbol))
            refuseAt(peek());
    }

    [[noreturn]] void refuseAt(const Token &token) const
    {
        if (token.kind == TokenKind::End)
            Refuse(QStringLiteral("the condition ends early"));
        Refuse(QStringLiteral("unexpected '%1' at %2").arg(token.text.isEmpty() ? QStringLiteral("?") : token.text)
                   .arg(token.at));
    }

    // Lowest precedence: each side is a complete AND chain, so a OR b AND c becomes (a OR (b AND
    // c)). Chains group to the left, and the written parentheses leave nothing to the server's own
    // precedence.
    std::string parseOr()
    {
        std::string result = parseAnd();
        while (takeKeyword("OR"))
            result = "(" + result + " OR " + parseAnd() + ")";
        return result;
    }

    std::string parseAnd()
    {
        std::string result = parseNot();
        while (takeKeyword("AND"))
            result = "(" + result + " AND " + parseNot() + ")";
        return result;
    }

    // NOT binds tighter than AND: NOT a AND b becomes ((NOT a) AND b). Calling itself allows
    // repeated NOTs.
    std::string parseNot()
    {
        if (takeKeyword("NOT"))
            return "(NOT " + parseNot() + ")";
        if (takeSymbol("(")) {
            std::string inner = parseOr();
            expectSymbol(")");
            // Needs no parentheses of its own: what parseOr returns is already enclosed in them or
            // is a single match() call.
            return inner;
        }
        return parseTest();
    }

    std::string parseTest()
    {
        const Token &first = take();
        if (first.kind == TokenKind::Number)
            return numberComparison(first);
        if (first.kind != TokenKind::Word)
            refuseAt(first);
        // Weekday must be recognised before the column lookup, and unlike the keywords it is
        // matched with exact case.
        if (first.text == QStringLiteral("Weekday"))
            return weekdayTest();
        // The name has to be a known column before it is written into the SQL; its kind then
        // decides how values are compared.
        ClickHouseColumnKind kind;
        if (!ClickHouseColumnKindOf(first.text, kind))
            Refuse(QStringLiteral("unknown column '%1'").arg(first.text));
        const std::string column = ClickHouseIdentifier(first.text);
        const bool negated = takeKeyword("not");
        if (takeKeyword("like")) {
            if (take().kind != TokenKind::Placeholder)
                refuseAt(m_tokens[m_pos - 1]);
            const std::string test = "match(lower(" + textOf(column, kind) + "), " +
                                     ClickHouseString(std::string_view(JetPatternRegex(nextText()))) + ")";
            return negated ? "(NOT " + test + ")" : test;
        }
        // A not after the column belongs to like alone; in front of a comparison it is refused.
        if (negated)
            refuseAt(peek());
        const Token &op = take();
        if (!IsComparison(op))
            refuseAt(op);
        const QString value = operandText();
        const std::string sqlOp = op.text.toStdString();
        switch (kind) {
        case ClickHouseColumnKind::Text:
            if (value.contains(QChar(0)))
                Refuse(QStringLiteral("a compared text holds NUL"));
            // Both sides are lowered, so = 'ABC' is sent as a comparison of lower(column) with
            // 'abc'; < and > also order by the lowered texts.
            return "(lower(" + column + ") " + sqlOp + " " + ClickHouseString(AsciiLower(value)) + ")";
        case ClickHouseColumnKind::Time:
            if (!IsStorableTime(value))
                Refuse(QStringLiteral("'%1' is not an access time").arg(value));
            return "(" + column + " " + sqlOp + " toDateTime(" + ClickHouseString(value) + ", 'UTC'))";
        // A byte column can be tested with like, through toString, but its comparison with an
        // operand is refused, as operandText yields only texts.
        case ClickHouseColumnKind::Bytes:
            break;
        }
        Refuse(QStringLiteral("the byte count is compared with a text"));
    }

    // The text SQLite's like() reads of a column.
    static std::string textOf(const std::string &column, ClickHouseColumnKind kind)
    {
        return kind == ClickHouseColumnKind::Text ? column : "toString(" + column + ")";
    }

    std::string numberComparison(const Token &left)
    {
        const Token &op = take();
        const Token &right = take();
        if (!IsComparison(op) || right.kind != TokenKind::Number)
            refuseAt(IsComparison(op) ? right : op);
        return "(" + left.text.toStdString() + " " + op.text.toStdString() + " " + right.text.toStdString() + ")";
    }

    std::string weekdayTest()
    {
        expectSymbol("(");
        const Token &column = take();
        if (column.kind != TokenKind::Word || column.text != QStringLiteral("接続日時"))
            refuseAt(column);
        expectSymbol(")");
        if (!takeKeyword("IN"))
            refuseAt(peek());
        expectSymbol("(");
        std::string days;
        do {
            const Token &day = take();
            // Exactly one digit from 1 to 7. With the length fixed at one, comparing the strings
            // compares the digits, so 0, 8 and 10 are refused.
            if (day.kind != TokenKind::Number || day.text.size() != 1 || day.text < QStringLiteral("1") ||
                day.text > QStringLiteral("7"))
                refuseAt(day);
            // The list is rebuilt from the checked digits: IN (1,7) gives "1, 7". The loop body
            // runs before looking for a comma, so an empty list is refused.
            days += (days.empty() ? "" : ", ") + day.text.toStdString();
        } while (takeSymbol(","));
        expectSymbol(")");
        return "(" + ClickHouseWeekday(ClickHouseIdentifier(column.text)) + " IN (" + days + "))";
    }

    QString operandText()
    {
        const Token &token = take();
        if (token.kind == TokenKind::Text)
            return token.text;
        if (token.kind == TokenKind::Placeholder)
            return nextText();
        refuseAt(token);
    }

    // Hands out the bound values in the order of the placeholders, for like patterns and
    // comparisons alike. A null or a value that is not a QString is refused and not converted.
    QString nextText()
    {
        if (m_nextValue >= m_values.size())
            Refuse(QStringLiteral("more placeholders than values"));
        const QVariant &value = m_values.at(m_nextValue++);
        if (value.isNull() || value.typeId() != QMetaType::QString)
            Refuse(QStringLiteral("a bound value is not a text"));
        return value.toString();
    }

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    // Refers to the caller's list, so a Parser must not outlive its SqlCondition; the temporary in
    // ClickHouseCondition ends within one statement.
    const QVariantList &m_values;
    qsizetype m_nextValue = 0;
};

} // namespace

std::string ClickHouseCondition(const SqlCondition &condition)
{
    // The constant 1 is true for every row, so a caller can place the result after WHERE without
    // treating the empty condition apart.
    if (condition.isEmpty())
        return "1";
    return Parser(condition).parse();
}

} // namespace quilvo
