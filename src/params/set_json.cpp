/*
 * Writes a parameter set as an indented JSON document and reads such a document back strictly.
 * setToJson builds the text by hand, adding a display name for every baud, flag, page and entry,
 * and a key name for keyboard-page codes that have one. setFromJson parses with readJson, which is
 * given every member name the form uses. A Reader then walks the tree from the root through bauds,
 * flags and pages into entries, handing each field to a SetFields that refuses repeats and
 * unusable texts. Each refusal names the JSON path and line of the value, and the first one stops
 * reading.
 */
#include "set_json.h"

#include "json_reader.h"
#include "key_names.h"
#include "parameter_file.h"
#include "parameter_values.h"
#include "set_fields.h"
#include "text_controls.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace hb362 {

using namespace Qt::StringLiterals;

namespace {

// Appends text as a JSON string, in quotes.
void appendJsonString(QString& out, QStringView text) {
    // Runs of characters that need no escape are copied as one slice each; plain marks where the
    // pending run begins.
    out += u'"';
    qsizetype plain = 0; // the start of the characters not yet written
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u != u'"' && u != u'\\' && !isControlOrLayoutChar(u))
            continue;
        // The pending run before the escaped character is flushed first, then plain moves past
        // that character.
        out += text.sliced(plain, i - plain);
        plain = i + 1;
        switch (u) {
        case u'"':
            out += "\\\""_L1;
            break;
        case u'\\':
            out += "\\\\"_L1;
            break;
        case u'\n':
            out += "\\n"_L1;
            break;
        case u'\r':
            out += "\\r"_L1;
            break;
        case u'\t':
            out += "\\t"_L1;
            break;
        default: {
            // Written as escapes, the document shows the same on any terminal and in
            // any editor.
            static constexpr char kDigits[] = "0123456789abcdef";
            out += "\\u"_L1;
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(kDigits[(u >> shift) & 0xF]);
        }
        }
    }
    out += text.sliced(plain);
    out += u'"';
}

// Where a value stands in the document, as "$.pages[0].code": written out only for a
// message.
struct Path {
    // Each Path is made by the call that reads its value and points at its caller's Path. member
    // views a literal or a key string of the parsed document, and no text is built until text()
    // walks the chain.
    const Path* parent = nullptr;
    QStringView member;   // after the parent as ".member" (the root's own text without one)
    qsizetype index = -1; // after the parent as "[index]", in place of a member

    // Built from the root outward: "$", then "$.pages", then "$.pages[0]", then "$.pages[0].code".
    QString text() const {
        if (!parent)
            return member.toString();
        if (index >= 0)
            return parent->text() + u'[' + QString::number(index) + u']';
        QString text = parent->text() + u'.';
        text += member;
        return text;
    }
};

// Reading: a path into the document for every message.
class Reader {
  public:
    // Reading stops at the first refused value. Only after the whole document is read does missing
    // look for fields that never appeared.
    SetRead run(const JsonValue& root) {
        if (!readRoot(root))
            return {std::nullopt, error_};
        if (const QString missing = fields_.missing(); !missing.isEmpty())
            return {std::nullopt, missing};
        return {fields_.values(), QString()};
    }

  private:
    // Stores the message in error_ for run to return and always yields false, so a caller can
    // write return fail(...).
    bool fail(const Path& path, const JsonValue& at, const QString& what) {
        error_ = QCoreApplication::translate("hb362-params", "%1 (line %2): %3")
                     .arg(path.text())
                     .arg(at.line)
                     .arg(what);
        return false;
    }

    // kindName is translated only for the message.
    bool expectKind(const Path& path, const JsonValue& v, JsonValue::Kind kind,
                    const char* kindName) {
        if (v.kind == kind)
            return true;
        // kindName holds the untranslated literal marked with QT_TRANSLATE_NOOP and is translated
        // only here; v.kindName() gives what was found instead.
        return fail(path, v,
                    QCoreApplication::translate("hb362-params", "%1 was expected, not %2")
                        .arg(QCoreApplication::translate("hb362-params", kindName), v.kindName()));
    }

    // An object with exactly the required members (plus optional ones).
    bool expectMembers(const Path& path, const JsonValue& v,
                       std::initializer_list<QStringView> required,
                       std::initializer_list<QStringView> optional) {
        if (!expectKind(path, v, JsonValue::Kind::Object,
                        QT_TRANSLATE_NOOP("hb362-params", "an object")))
            return false;
        const auto among = [](std::initializer_list<QStringView> names, const QString& key) {
            return std::find(names.begin(), names.end(), key) != names.end();
        };
        // Members are checked in document order, so an unknown member is reported before a missing
        // one. Optional members must be strings, but Reader never uses their text.
        for (const auto& [key, value] : v.members) {
            if (!among(required, key) && !among(optional, key))
                return fail(
                    Path{&path, key}, value,
                    QCoreApplication::translate("hb362-params", "this form has no member \"%1\"")
                        .arg(key));
            if (among(optional, key) &&
                !expectKind(Path{&path, key}, value, JsonValue::Kind::String,
                            QT_TRANSLATE_NOOP("hb362-params", "a string")))
                return false;
        }
        for (const QStringView key : required) {
            if (!memberOf(v, key))
                return fail(
                    path, v,
                    QCoreApplication::translate("hb362-params", "the member \"%1\" is missing")
                        .arg(key));
        }
        return true;
    }

    // A linear search that returns the first member with that name, or null.
    static const JsonValue* memberOf(const JsonValue& v, QStringView name) {
        for (const auto& [key, value] : v.members) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }

    // v.integer() decides what counts as a whole number; on failure the message is recorded and
    // nullopt is returned.
    std::optional<int> integerAt(const Path& path, const JsonValue& v) {
        if (const auto n = v.integer())
            return n;
        fail(path, v, QCoreApplication::translate("hb362-params", "a whole number was expected"));
        return std::nullopt;
    }

    // The returned pointer points into v and stays valid as long as the parsed document does.
    const QString* stringAt(const Path& path, const JsonValue& v) {
        if (!expectKind(path, v, JsonValue::Kind::String,
                        QT_TRANSLATE_NOOP("hb362-params", "a string")))
            return nullptr;
        return &v.text;
    }

    bool readRoot(const JsonValue& root) {
        const Path path{nullptr, u"$"};
        // The top level has no optional member, so any member beyond these three is refused.
        if (!expectMembers(path, root, {u"bauds", u"flags", u"pages"}, {}))
            return false;
        // expectMembers has confirmed all three members, so memberOf cannot return null here. &&
        // stops at the first section that fails.
        return readBauds(Path{&path, u"bauds"}, *memberOf(root, u"bauds")) &&
               readFlags(Path{&path, u"flags"}, *memberOf(root, u"flags")) &&
               readPages(Path{&path, u"pages"}, *memberOf(root, u"pages"));
    }

    template <typename ReadItem>
    bool readArray(const Path& path, const JsonValue& array, ReadItem readItem) {
        if (!expectKind(path, array, JsonValue::Kind::Array,
                        QT_TRANSLATE_NOOP("hb362-params", "an array")))
            return false;
        for (qsizetype i = 0; i < array.items.size(); ++i) {
            // Each item's path has no member and carries the item's index, printed as "[i]".
            if (!readItem(Path{&path, {}, i}, array.items[i]))
                return false;
        }
        return true;
    }

    bool readBauds(const Path& bauds, const JsonValue& array) {
        return readArray(bauds, array, [&](const Path& path, const JsonValue& item) {
            if (!expectMembers(path, item, {u"slot", u"value"}, {u"name"}))
                return false;
            // Both slot and value are read before either result is checked. The slot range and
            // repeats are left to SetFields::setBaud, whose reason is reported at the item.
            const auto slot = integerAt(Path{&path, u"slot"}, *memberOf(item, u"slot"));
            const QString* text = stringAt(Path{&path, u"value"}, *memberOf(item, u"value"));
            if (!slot || !text)
                return false;
            if (const QString problem = fields_.setBaud(*slot, *text); !problem.isEmpty())
                return fail(path, item, problem);
            return true;
        });
    }

    bool readFlags(const Path& flags, const JsonValue& array) {
        return readArray(flags, array, [&](const Path& path, const JsonValue& item) {
            if (!expectMembers(path, item, {u"slot", u"value"}, {u"name"}))
                return false;
            // The range 0 to 2 is checked by setFlag, after the slot, not here.
            const auto slot = integerAt(Path{&path, u"slot"}, *memberOf(item, u"slot"));
            const auto value = integerAt(Path{&path, u"value"}, *memberOf(item, u"value"));
            if (!slot || !value)
                return false;
            if (const QString problem = fields_.setFlag(*slot, *value); !problem.isEmpty())
                return fail(path, item, problem);
            return true;
        });
    }

    bool readPages(const Path& pages, const JsonValue& array) {
        return readArray(pages, array, [&](const Path& path, const JsonValue& item) {
            if (!expectMembers(path, item, {u"page", u"entries"}, {u"caption"}))
                return false;
            const JsonValue& pageValue = *memberOf(item, u"page");
            const auto page = integerAt(Path{&path, u"page"}, pageValue);
            if (!page)
                return false;
            // The page number is checked here rather than by setCode, so that the message points
            // at the page member. A repeated page is refused through setCode only when one of its
            // entries is given again.
            if (*page < 1 || *page > kPages)
                return fail(
                    Path{&path, u"page"}, pageValue,
                    QCoreApplication::translate("hb362-params", "there is no page %1 (1 to %2)")
                        .arg(*page)
                        .arg(kPages));
            // The page number is passed down because entries carry only their own number.
            return readEntries(Path{&path, u"entries"}, *memberOf(item, u"entries"), *page);
        });
    }

    bool readEntries(const Path& entries, const JsonValue& array, int page) {
        return readArray(entries, array, [&](const Path& path, const JsonValue& item) {
            // name and key are accepted as strings for readability but play no part; only the code
            // is stored.
            if (!expectMembers(path, item, {u"number", u"code"}, {u"name", u"key"}))
                return false;
            const auto number = integerAt(Path{&path, u"number"}, *memberOf(item, u"number"));
            const QString* code = stringAt(Path{&path, u"code"}, *memberOf(item, u"code"));
            if (!number || !code)
                return false;
            // setCode checks the entry range, repeats and the text. The code is stored as written,
            // with no change of case or spacing.
            if (const QString problem = fields_.setCode(page, *number, *code); !problem.isEmpty())
                return fail(path, item, problem);
            return true;
        });
    }

    SetFields fields_;
    QString error_;
};

} // namespace

QByteArray setToJson(const ParameterValues& values, const EntryNames& names) {
    // Written into one text, as the template it is: a line per baud, flag and entry.
    QString text;
    // Reserves an estimate of 160 characters per code up front, to limit reallocation.
    text.reserve(160 * kPages * kEntries);
    const auto member = [&text](QLatin1StringView name) {
        text += u'"';
        text += name;
        text += "\": "_L1;
    };
    const auto string = [&text](QStringView value) { appendJsonString(text, value); };
    const auto number = [&text](int value) { text += QString::number(value); };

    text += "{\n  \"bauds\": [\n"_L1;
    for (int slot = 1; slot <= kBaudSlots; ++slot) {
        // Each item after the first is preceded by a comma and a line break, so no trailing comma
        // is written.
        text += slot > 1 ? ",\n    {"_L1 : "    {"_L1;
        member("slot"_L1);
        number(slot);
        text += ", "_L1;
        member("name"_L1);
        string(baudCaption(slot));
        text += ", "_L1;
        member("value"_L1);
        string(values.baudRates[slot - 1]);
        text += u'}';
    }
    text += "\n  ],\n  \"flags\": [\n"_L1;
    for (int flag = 1; flag <= kFlagCount; ++flag) {
        text += flag > 1 ? ",\n    {"_L1 : "    {"_L1;
        member("slot"_L1);
        number(flag);
        text += ", "_L1;
        member("name"_L1);
        string(flagCaption(flag));
        text += ", "_L1;
        member("value"_L1);
        number(flagValue(values, flag));
        text += u'}';
    }
    text += "\n  ],\n  \"pages\": [\n"_L1;
    for (int page = 1; page <= kPages; ++page) {
        text += page > 1 ? ",\n    {\n      "_L1 : "    {\n      "_L1;
        member("page"_L1);
        number(page);
        text += ",\n      "_L1;
        member("caption"_L1);
        string(pageCaption(page));
        text += ",\n      "_L1;
        member("entries"_L1);
        text += "[\n"_L1;
        for (int entry = 1; entry <= kEntries; ++entry) {
            const QString& code = values.code(entry, page);
            text += entry > 1 ? ",\n        {"_L1 : "        {"_L1;
            member("number"_L1);
            number(entry);
            text += ", "_L1;
            member("name"_L1);
            string(names[entry - 1]);
            text += ", "_L1;
            member("code"_L1);
            string(code);
            // Only keyboard-page codes get a key member, and only when KeyName returns a name for
            // the code's key index.
            if (page == kKeyboardPage) {
                if (const QString key = KeyName(keyIndexOfCode(code)); !key.isEmpty()) {
                    text += ", "_L1;
                    member("key"_L1);
                    string(key);
                }
            }
            text += u'}';
        }
        text += "\n      ]\n    }"_L1;
    }
    text += "\n  ]\n}\n"_L1;
    // Encoded as UTF-8 with no byte-order mark.
    return text.toUtf8();
}

SetRead setFromJson(const QByteArray& bytes) {
    // Every member name of the form; a document with any other is refused at once.
    static const QSet<QString> kMemberNames{
        QStringLiteral("bauds"),  QStringLiteral("flags"),   QStringLiteral("pages"),
        QStringLiteral("slot"),   QStringLiteral("name"),    QStringLiteral("value"),
        QStringLiteral("page"),   QStringLiteral("caption"), QStringLiteral("entries"),
        QStringLiteral("number"), QStringLiteral("code"),    QStringLiteral("key")};
    const JsonRead read = readJson(bytes, 32, &kMemberNames);
    // When readJson fails, an error with a path gets the path in front of its line; otherwise only
    // the line is shown.
    if (!read.value && !read.error.path.isEmpty())
        return {std::nullopt, QCoreApplication::translate("hb362-params", "%1 (line %2): %3")
                                  .arg(read.error.path)
                                  .arg(read.error.line)
                                  .arg(read.error.what)};
    if (!read.value)
        return {std::nullopt, QCoreApplication::translate("hb362-params", "line %1: %2")
                                  .arg(read.error.line)
                                  .arg(read.error.what)};
    // A fresh Reader is used for each call, since its SetFields remembers which fields were
    // already seen.
    return Reader().run(*read.value);
}

} // namespace hb362
