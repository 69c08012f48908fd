/*
 * Parses UTF-8 JSON text strictly into a tree of JsonValue, or records why and where it was
 * refused. readJson decodes the bytes, then a Parser walks the decoded text once by recursive
 * descent: parseValue picks parseObject, parseArray, parseString or parseNumber from the first
 * character, and the containers call back into parseValue one level deeper. The parser's methods
 * share a read position, a line count advanced only by skipBlanks, a stack of member and item
 * steps for error paths, and an error slot that keeps only the first failure. JsonValue's own
 * methods then answer lookups and describe kinds on the finished tree.
 */
#include "json_reader.h"

#include "text_lines.h"

#include <QCoreApplication>

#include <utility>

namespace hb362 {

// A linear search in document order. In a tree from readJson names are unique, so the first match
// is the only one; parseObject also uses this for its duplicate check while an object is small.
const JsonValue* JsonValue::member(const QString& name) const {
    for (const auto& [key, value] : members) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

std::optional<int> JsonValue::integer() const {
    // Any number written with a fraction or an exponent is refused even when whole, so "2.0" and
    // "1e3" give nothing; text holds the number exactly as written.
    if (kind != Kind::Number || text.contains(u'.') || text.contains(u'e') || text.contains(u'E'))
        return std::nullopt;
    bool ok = false;
    // toInt also fails outside int range: "3000000000" gives nothing, while "-0" gives 0.
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString JsonValue::kindName() const {
    switch (kind) {
    case Kind::Null:
        return QStringLiteral("null");
    case Kind::Bool:
        // Every kind but null goes through translation in the "hb362-params" context, for use
        // inside messages.
        return QCoreApplication::translate("hb362-params", "true or false");
    case Kind::Number:
        return QCoreApplication::translate("hb362-params", "a number");
    case Kind::String:
        return QCoreApplication::translate("hb362-params", "a string");
    case Kind::Array:
        return QCoreApplication::translate("hb362-params", "an array");
    case Kind::Object:
        return QCoreApplication::translate("hb362-params", "an object");
    }
    // Reached only when kind holds a value outside the enum.
    return QString();
}

namespace {

// Holds a reference to the text and a single read position, so the text must outlive it and one
// instance serves one run.
class Parser {
  public:
    // knownMembers may be null to accept any member name; only the pointer is kept.
    Parser(const QString& text, int maxDepth, const QSet<QString>* knownMembers)
        : s_(text), maxDepth_(maxDepth), knownMembers_(knownMembers) {}

    JsonRead run() {
        JsonRead result;
        skipBlanks();
        JsonValue value;
        if (parseValue(value, 0)) {
            skipBlanks();
            // Only blanks may follow the value; other trailing text fails even though a whole
            // value was read.
            if (pos_ < s_.size())
                fail(QCoreApplication::translate("hb362-params",
                                                 "unexpected text after the end of the document"));
            else
                result.value = std::move(value);
        }
        if (!result.value)
            result.error = error_;
        return result;
    }

  private:
    // Keeps only the first reason, so a later call cannot replace it. Returning false lets callers
    // write "return fail(...)".
    bool fail(const QString& what) {
        if (error_.what.isEmpty())
            error_ = {line_, what, QString()};
        return false;
    }

    // The place of the value being read, as "$.pages[0].code".
    QString path() const {
        QString p = QStringLiteral("$");
        // Example: steps {pages, -1}, {"", 0}, {code, -1} give "$.pages[0].code".
        for (const Step& step : path_)
            p += step.index < 0 ? u'.' + step.member : QStringLiteral("[%1]").arg(step.index);
        return p;
    }

    // Gives a null character at the end, which matches none of the characters the parser tests
    // for, so lookahead needs no bounds check.
    QChar peek() const { return pos_ < s_.size() ? s_[pos_] : QChar(); }

    // Only space, tab, CR and LF count as blanks. line_ counts each LF here, and since strings
    // refuse raw control characters, these are the only LFs a readable text holds.
    void skipBlanks() {
        while (pos_ < s_.size()) {
            const QChar c = s_[pos_];
            if (c == u'\n')
                ++line_;
            else if (c != u' ' && c != u'\t' && c != u'\r')
                return;
            ++pos_;
        }
    }

    bool expect(QChar c) {
        skipBlanks();
        // At the end it reports an early end rather than the missing character.
        if (pos_ >= s_.size())
            return fail(QCoreApplication::translate("hb362-params", "the document ends too early"));
        if (peek() != c)
            return fail(QCoreApplication::translate("hb362-params", "expected \"%1\"").arg(c));
        ++pos_;
        return true;
    }

    // depth is 0 for the root and one more per enclosing array or object; with maxDepth 32, a
    // value inside 33 containers is refused.
    bool parseValue(JsonValue& v, int depth) {
        skipBlanks();
        // Set before the depth check and the dispatch, so it is the line of the value's first
        // character.
        v.line = line_;
        if (depth > maxDepth_)
            return fail(QCoreApplication::translate("hb362-params", "nested too deeply"));
        const QChar c = peek();
        if (c == u'{')
            return parseObject(v, depth);
        if (c == u'[')
            return parseArray(v, depth);
        if (c == u'"') {
            v.kind = JsonValue::Kind::String;
            return parseString(v.text);
        }
        if (c == u'-' || (c >= u'0' && c <= u'9'))
            return parseNumber(v);
        // The words are matched as prefixes; whatever follows, such as "truex", is left to the
        // caller, which then finds no comma or end. null also sets boolean to false.
        for (const auto& [word, kind, value] :
             {std::tuple{QStringLiteral("true"), JsonValue::Kind::Bool, true},
              std::tuple{QStringLiteral("false"), JsonValue::Kind::Bool, false},
              std::tuple{QStringLiteral("null"), JsonValue::Kind::Null, false}}) {
            if (QStringView(s_).mid(pos_).startsWith(word)) {
                pos_ += word.size();
                v.kind = kind;
                v.boolean = value;
                return true;
            }
        }
        // At the end peek gives a null character, so the end of the text is told apart here.
        return fail(pos_ >= s_.size()
                        ? QCoreApplication::translate("hb362-params", "the document ends too early")
                        : QCoreApplication::translate("hb362-params", "a value was expected"));
    }

    bool parseObject(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::Object;
        // Steps over the "{" that parseValue saw.
        ++pos_;
        skipBlanks();
        if (peek() == u'}') {
            ++pos_;
            return true;
        }
        v.members.reserve(4); // the most the objects of a set have
        // Names seen: a look through the members while they are few, a hash beyond, so a
        // huge object costs no more than one pass.
        constexpr qsizetype kFewMembers = 16;
        QSet<QString> seen;
        for (;;) {
            skipBlanks();
            if (peek() != u'"')
                return fail(QCoreApplication::translate(
                    "hb362-params", "a member name in double quotes was expected"));
            // Read into a buffer kept from name to name; a known name is then taken
            // from the set of them, shared, not copied for each member.
            if (!parseString(name_))
                return false;
            QString key = name_;
            if (knownMembers_) {
                const auto known = knownMembers_->constFind(name_);
                // Refused before its value is read: a huge object of made-up members
                // costs no more than its first one.
                if (known == knownMembers_->constEnd()) {
                    fail(QCoreApplication::translate("hb362-params",
                                                     "this form has no member \"%1\"")
                             .arg(name_));
                    // The path names the refused member itself, after the path of the object it
                    // sits in.
                    error_.path = path() + u'.' + name_;
                    return false;
                }
                key = *known;
            }
            // When the 17th member is checked, the 16 names so far are copied into seen once; from
            // then on every key is added, so seen holds all names.
            if (v.members.size() == kFewMembers)
                for (const auto& member : std::as_const(v.members))
                    seen.insert(member.first);
            const bool twice =
                v.members.size() < kFewMembers ? v.member(key) != nullptr : seen.contains(key);
            if (twice)
                return fail(
                    QCoreApplication::translate("hb362-params", "the member \"%1\" appears twice")
                        .arg(key));
            if (v.members.size() >= kFewMembers)
                seen.insert(key);
            if (!expect(u':'))
                return false;
            JsonValue item;
            // The step is pushed only while the value is read, so errors inside it get a path
            // ending in this member; the pop keeps path_ right for the next member.
            path_.append({key, -1});
            const bool read = parseValue(item, depth + 1);
            path_.removeLast();
            if (!read)
                return false;
            v.members.append({key, std::move(item)});
            skipBlanks();
            if (peek() == u',') {
                ++pos_;
                continue;
            }
            // After a member only a comma or "}" may come; a trailing comma fails on the next
            // pass, which wants a quoted name.
            return expect(u'}');
        }
    }

    bool parseArray(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::Array;
        ++pos_;
        skipBlanks();
        if (peek() == u']') {
            ++pos_;
            return true;
        }
        for (;;) {
            // Checked before each item, so the limit trips on the first item beyond kMaxJsonItems,
            // before it is read: with 10000 read, the 10001st fails.
            if (v.items.size() >= kMaxJsonItems)
                return fail(
                    QCoreApplication::translate(
                        "hb362-params", "an array of more than %1 values is no part of a set")
                        .arg(kMaxJsonItems));
            JsonValue item;
            // The step's index is the item's position in the array.
            path_.append({QString(), v.items.size()});
            const bool read = parseValue(item, depth + 1);
            path_.removeLast();
            if (!read)
                return false;
            v.items.append(std::move(item));
            skipBlanks();
            if (peek() == u',') {
                ++pos_;
                continue;
            }
            // A trailing comma, as in "[1,]", fails in parseValue at "]" with "a value was
            // expected".
            return expect(u']');
        }
    }

    // Grammar: an optional minus, then a lone 0 or a run of digits, an optional fraction, an
    // optional exponent. "01" reads as 0 and leaves "1" to the caller; "-" alone fails. No value
    // is computed, so any magnitude passes.
    bool parseNumber(JsonValue& v) {
        v.kind = JsonValue::Kind::Number;
        const qsizetype start = pos_;
        auto digits = [&] {
            const qsizetype from = pos_;
            while (peek() >= u'0' && peek() <= u'9')
                ++pos_;
            return pos_ > from;
        };
        if (peek() == u'-')
            ++pos_;
        if (peek() == u'0')
            ++pos_;
        else if (!digits())
            return fail(QCoreApplication::translate("hb362-params", "a number was expected"));
        if (peek() == u'.') {
            ++pos_;
            if (!digits())
                return fail(QCoreApplication::translate(
                    "hb362-params", "a digit was expected after the decimal point"));
        }
        if (peek() == u'e' || peek() == u'E') {
            ++pos_;
            if (peek() == u'+' || peek() == u'-')
                ++pos_;
            if (!digits())
                return fail(QCoreApplication::translate("hb362-params",
                                                        "a digit was expected in the exponent"));
        }
        // The exact span as written, such as "-1.5e+3".
        v.text = s_.mid(start, pos_ - start);
        return true;
    }

    bool hex4(char16_t& out) {
        // Fewer than four characters left fails before any is read.
        if (pos_ + 4 > s_.size())
            return fail(
                QCoreApplication::translate("hb362-params", "\\u needs four hexadecimal digits"));
        // Exactly four digits: no sign, blank or "0x" that a number reader would take.
        char16_t unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char16_t c = s_[pos_ + i].unicode();
            const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'A' && c <= u'F' ? c - u'A' + 10
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                       : -1;
            if (digit < 0)
                return fail(QCoreApplication::translate("hb362-params",
                                                        "\\u needs four hexadecimal digits"));
            // Example: "00e9" builds 0, 0, 0x0E, 0xE9.
            unit = static_cast<char16_t>(unit * 16 + digit);
        }
        out = unit;
        pos_ += 4;
        return true;
    }

    bool parseString(QString& out) {
        ++pos_;          // the opening quote
        // Reused from call to call, so the member-name buffer keeps its allocation.
        out.truncate(0); // keeping its room
        for (;;) {
            if (pos_ >= s_.size())
                return fail(
                    QCoreApplication::translate("hb362-params", "a string has no closing quote"));
            // The plain characters up to the next quote, backslash or control character,
            // in one piece. The next quote is looked for again only once passed, so
            // many escapes before a far quote cost no more than one search.
            if (nextQuote_ < pos_) {
                // Kept across strings since s_ never changes; a found quote stays valid until pos_
                // passes it, for example as an escaped quote.
                nextQuote_ = s_.indexOf(u'"', pos_);
                if (nextQuote_ < 0)
                    nextQuote_ = s_.size();
            }
            const qsizetype plain = pos_;
            QStringView run = QStringView(s_).sliced(plain, nextQuote_ - plain);
            if (const qsizetype backslash = run.indexOf(u'\\'); backslash >= 0)
                run.truncate(backslash);
            // Stops at the first control character, leaving pos_ on it.
            for (const QChar c : run) {
                if (c.unicode() < 0x20)
                    break;
                ++pos_;
            }
            out += QStringView(s_).sliced(plain, pos_ - plain);
            // With no quote left, nextQuote_ is the end; reaching it loops back to the top, which
            // reports the missing closing quote.
            if (pos_ >= s_.size())
                continue;
            // The character that ended the run: the closing quote, a control character or a
            // backslash.
            const QChar c = s_[pos_++];
            if (c == u'"')
                return true;
            if (c.unicode() < 0x20)
                return fail(QCoreApplication::translate(
                    "hb362-params", "a control character inside a string must be "
                                    "written as an escape"));
            // At the end peek gives a null character, which falls to default as an unknown escape.
            const QChar e = peek();
            ++pos_;
            switch (e.unicode()) {
            case u'"':
            case u'\\':
            case u'/':
                out += e;
                break;
            case u'b':
                out += u'\b';
                break;
            case u'f':
                out += u'\f';
                break;
            case u'n':
                out += u'\n';
                break;
            case u'r':
                out += u'\r';
                break;
            case u't':
                out += u'\t';
                break;
            case u'u': {
                char16_t unit = 0;
                if (!hex4(unit))
                    return false;
                if (QChar::isHighSurrogate(unit)) {
                    char16_t low = 0;
                    if (!QStringView(s_).mid(pos_).startsWith(u"\\u"))
                        return fail(QCoreApplication::translate(
                            "hb362-params", "a lone surrogate in a \\u escape"));
                    pos_ += 2;
                    if (!hex4(low))
                        return false;
                    if (!QChar::isLowSurrogate(low))
                        return fail(QCoreApplication::translate(
                            "hb362-params", "a lone surrogate in a \\u escape"));
                    out += QChar(unit);
                    out += QChar(low);
                } else if (QChar::isLowSurrogate(unit)) {
                    return fail(QCoreApplication::translate("hb362-params",
                                                            "a lone surrogate in a \\u escape"));
                } else {
                    out += QChar(unit);
                }
                break;
            }
            default:
                return fail(
                    QCoreApplication::translate("hb362-params", "an unknown escape in a string"));
            }
        }
    }

    const QString& s_;
    int maxDepth_;
    const QSet<QString>* knownMembers_;
    QString name_;             // the member name being read
    // -1 makes the first string search for a quote.
    qsizetype nextQuote_ = -1; // the next quote at or after pos_, once looked for
    // The members and items around the value being read.
    struct Step {
        QString member;
        qsizetype index; // of an item, or -1 for a member
    };
    QList<Step> path_;
    qsizetype pos_ = 0;
    // Lines count from 1.
    int line_ = 1;
    JsonError error_;
};

} // namespace

JsonRead readJson(const QByteArray& bytes, int maxDepth, const QSet<QString>* knownMembers) {
    QString text;
    // All bytes are decoded before parsing; a nonzero result from decodeUtf8 becomes the error's
    // line, and parsing does not start.
    if (const int bad = decodeUtf8(bytes, text))
        return {std::nullopt,
                {bad, QCoreApplication::translate("hb362-params", "the text is not valid UTF-8"),
                 QString()}};
    // The parser lives only for this call, while text is still in scope.
    return Parser(text, maxDepth, knownMembers).run();
}

} // namespace hb362
