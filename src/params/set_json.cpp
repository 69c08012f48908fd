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

namespace {

QString jsonString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            // Written as escapes, the document shows the same on any terminal and in
            // any editor.
            if (isControlOrLayoutChar(c.unicode()))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

QString member(const QString& name, const QString& json) {
    return jsonString(name) + QStringLiteral(": ") + json;
}

QString object(const QStringList& members) {
    return u'{' + members.join(QStringLiteral(", ")) + u'}';
}

// Where a value stands in the document, as "$.pages[0].code": written out only for a
// message.
struct Path {
    const Path* parent = nullptr;
    QStringView member;   // after the parent as ".member" (the root's own text without one)
    qsizetype index = -1; // after the parent as "[index]", in place of a member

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
    SetRead run(const JsonValue& root) {
        if (!readRoot(root))
            return {std::nullopt, error_};
        if (const QString missing = fields_.missing(); !missing.isEmpty())
            return {std::nullopt, missing};
        return {fields_.values(), QString()};
    }

  private:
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

    static const JsonValue* memberOf(const JsonValue& v, QStringView name) {
        for (const auto& [key, value] : v.members) {
            if (key == name)
                return &value;
        }
        return nullptr;
    }

    std::optional<int> integerAt(const Path& path, const JsonValue& v) {
        if (const auto n = v.integer())
            return n;
        fail(path, v, QCoreApplication::translate("hb362-params", "a whole number was expected"));
        return std::nullopt;
    }

    const QString* stringAt(const Path& path, const JsonValue& v) {
        if (!expectKind(path, v, JsonValue::Kind::String,
                        QT_TRANSLATE_NOOP("hb362-params", "a string")))
            return nullptr;
        return &v.text;
    }

    bool readRoot(const JsonValue& root) {
        const Path path{nullptr, u"$"};
        if (!expectMembers(path, root, {u"bauds", u"flags", u"pages"}, {}))
            return false;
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
            if (!readItem(Path{&path, {}, i}, array.items[i]))
                return false;
        }
        return true;
    }

    bool readBauds(const Path& bauds, const JsonValue& array) {
        return readArray(bauds, array, [&](const Path& path, const JsonValue& item) {
            if (!expectMembers(path, item, {u"slot", u"value"}, {u"name"}))
                return false;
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
            if (*page < 1 || *page > kPages)
                return fail(
                    Path{&path, u"page"}, pageValue,
                    QCoreApplication::translate("hb362-params", "there is no page %1 (1 to %2)")
                        .arg(*page)
                        .arg(kPages));
            return readEntries(Path{&path, u"entries"}, *memberOf(item, u"entries"), *page);
        });
    }

    bool readEntries(const Path& entries, const JsonValue& array, int page) {
        return readArray(entries, array, [&](const Path& path, const JsonValue& item) {
            if (!expectMembers(path, item, {u"number", u"code"}, {u"name", u"key"}))
                return false;
            const auto number = integerAt(Path{&path, u"number"}, *memberOf(item, u"number"));
            const QString* code = stringAt(Path{&path, u"code"}, *memberOf(item, u"code"));
            if (!number || !code)
                return false;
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
    QStringList bauds;
    for (int slot = 1; slot <= kBaudSlots; ++slot)
        bauds << QStringLiteral("    ") +
                     object(
                         {member(QStringLiteral("slot"), QString::number(slot)),
                          member(QStringLiteral("name"), jsonString(baudCaption(slot))),
                          member(QStringLiteral("value"), jsonString(values.baudRates[slot - 1]))});
    QStringList flags;
    for (int flag = 1; flag <= kFlagCount; ++flag)
        flags << QStringLiteral("    ") +
                     object({member(QStringLiteral("slot"), QString::number(flag)),
                             member(QStringLiteral("name"), jsonString(flagCaption(flag))),
                             member(QStringLiteral("value"),
                                    QString::number(flagValue(values, flag)))});
    QStringList pages;
    for (int page = 1; page <= kPages; ++page) {
        QStringList entries;
        for (int entry = 1; entry <= kEntries; ++entry) {
            const QString& code = values.code(entry, page);
            QStringList members{member(QStringLiteral("number"), QString::number(entry)),
                                member(QStringLiteral("name"), jsonString(names[entry - 1])),
                                member(QStringLiteral("code"), jsonString(code))};
            if (page == kKeyboardPage) {
                if (const QString key = KeyName(keyIndexOfCode(code)); !key.isEmpty())
                    members << member(QStringLiteral("key"), jsonString(key));
            }
            entries << QStringLiteral("        ") + object(members);
        }
        pages << QStringLiteral("    {\n      %1,\n      %2,\n      %3\n    }")
                     .arg(member(QStringLiteral("page"), QString::number(page)),
                          member(QStringLiteral("caption"), jsonString(pageCaption(page))),
                          member(QStringLiteral("entries"),
                                 QStringLiteral("[\n") + entries.join(QStringLiteral(",\n")) +
                                     QStringLiteral("\n      ]")));
    }
    const QString text =
        QStringLiteral("{\n  \"bauds\": [\n%1\n  ],\n  \"flags\": [\n%2\n  ],\n"
                       "  \"pages\": [\n%3\n  ]\n}\n")
            .arg(bauds.join(QStringLiteral(",\n")), flags.join(QStringLiteral(",\n")),
                 pages.join(QStringLiteral(",\n")));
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
    if (!read.value && !read.error.path.isEmpty())
        return {std::nullopt, QCoreApplication::translate("hb362-params", "%1 (line %2): %3")
                                  .arg(read.error.path)
                                  .arg(read.error.line)
                                  .arg(read.error.what)};
    if (!read.value)
        return {std::nullopt, QCoreApplication::translate("hb362-params", "line %1: %2")
                                  .arg(read.error.line)
                                  .arg(read.error.what)};
    return Reader().run(*read.value);
}

} // namespace hb362
