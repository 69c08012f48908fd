#include "set_json.h"

#include "json_reader.h"
#include "key_names.h"
#include "parameter_file.h"
#include "parameter_values.h"
#include "set_fields.h"
#include "text_controls.h"

#include <QCoreApplication>
#include <QStringList>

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
    bool fail(const QString& path, const JsonValue& at, const QString& what) {
        error_ = QCoreApplication::translate("hb362-params", "%1 (line %2): %3")
                     .arg(path)
                     .arg(at.line)
                     .arg(what);
        return false;
    }

    bool expectKind(const QString& path, const JsonValue& v, JsonValue::Kind kind,
                    const QString& kindName) {
        if (v.kind == kind)
            return true;
        return fail(path, v,
                    QCoreApplication::translate("hb362-params", "%1 was expected, not %2")
                        .arg(kindName, v.kindName()));
    }

    // An object with exactly the required members (plus optional ones).
    bool expectMembers(const QString& path, const JsonValue& v, const QStringList& required,
                       const QStringList& optional) {
        if (!expectKind(path, v, JsonValue::Kind::Object,
                        QCoreApplication::translate("hb362-params", "an object")))
            return false;
        for (const auto& [key, value] : v.members) {
            if (!required.contains(key) && !optional.contains(key))
                return fail(
                    path + u'.' + key, value,
                    QCoreApplication::translate("hb362-params", "this form has no member \"%1\"")
                        .arg(key));
            if (optional.contains(key) &&
                !expectKind(path + u'.' + key, value, JsonValue::Kind::String,
                            QCoreApplication::translate("hb362-params", "a string")))
                return false;
        }
        for (const QString& key : required) {
            if (!v.member(key))
                return fail(
                    path, v,
                    QCoreApplication::translate("hb362-params", "the member \"%1\" is missing")
                        .arg(key));
        }
        return true;
    }

    std::optional<int> integerAt(const QString& path, const JsonValue& v) {
        if (const auto n = v.integer())
            return n;
        fail(path, v, QCoreApplication::translate("hb362-params", "a whole number was expected"));
        return std::nullopt;
    }

    const QString* stringAt(const QString& path, const JsonValue& v) {
        if (!expectKind(path, v, JsonValue::Kind::String,
                        QCoreApplication::translate("hb362-params", "a string")))
            return nullptr;
        return &v.text;
    }

    bool readRoot(const JsonValue& root) {
        const QString path = QStringLiteral("$");
        if (!expectMembers(
                path, root,
                {QStringLiteral("bauds"), QStringLiteral("flags"), QStringLiteral("pages")}, {}))
            return false;
        return readBauds(*root.member(QStringLiteral("bauds"))) &&
               readFlags(*root.member(QStringLiteral("flags"))) &&
               readPages(*root.member(QStringLiteral("pages")));
    }

    template <typename ReadItem>
    bool readArray(const QString& path, const JsonValue& array, ReadItem readItem) {
        if (!expectKind(path, array, JsonValue::Kind::Array,
                        QCoreApplication::translate("hb362-params", "an array")))
            return false;
        for (qsizetype i = 0; i < array.items.size(); ++i) {
            if (!readItem(QStringLiteral("%1[%2]").arg(path).arg(i), array.items[i]))
                return false;
        }
        return true;
    }

    bool readBauds(const JsonValue& bauds) {
        return readArray(
            QStringLiteral("$.bauds"), bauds, [&](const QString& path, const JsonValue& item) {
                if (!expectMembers(path, item, {QStringLiteral("slot"), QStringLiteral("value")},
                                   {QStringLiteral("name")}))
                    return false;
                const auto slot =
                    integerAt(path + QStringLiteral(".slot"), *item.member(QStringLiteral("slot")));
                const JsonValue& value = *item.member(QStringLiteral("value"));
                const QString* text = stringAt(path + QStringLiteral(".value"), value);
                if (!slot || !text)
                    return false;
                if (const QString problem = fields_.setBaud(*slot, *text); !problem.isEmpty())
                    return fail(path, item, problem);
                return true;
            });
    }

    bool readFlags(const JsonValue& flags) {
        return readArray(
            QStringLiteral("$.flags"), flags, [&](const QString& path, const JsonValue& item) {
                if (!expectMembers(path, item, {QStringLiteral("slot"), QStringLiteral("value")},
                                   {QStringLiteral("name")}))
                    return false;
                const auto slot =
                    integerAt(path + QStringLiteral(".slot"), *item.member(QStringLiteral("slot")));
                const auto value = integerAt(path + QStringLiteral(".value"),
                                             *item.member(QStringLiteral("value")));
                if (!slot || !value)
                    return false;
                if (const QString problem = fields_.setFlag(*slot, *value); !problem.isEmpty())
                    return fail(path, item, problem);
                return true;
            });
    }

    bool readPages(const JsonValue& pages) {
        return readArray(
            QStringLiteral("$.pages"), pages, [&](const QString& path, const JsonValue& item) {
                if (!expectMembers(path, item, {QStringLiteral("page"), QStringLiteral("entries")},
                                   {QStringLiteral("caption")}))
                    return false;
                const auto page =
                    integerAt(path + QStringLiteral(".page"), *item.member(QStringLiteral("page")));
                if (!page)
                    return false;
                if (*page < 1 || *page > kPages)
                    return fail(
                        path + QStringLiteral(".page"), *item.member(QStringLiteral("page")),
                        QCoreApplication::translate("hb362-params", "there is no page %1 (1 to %2)")
                            .arg(*page)
                            .arg(kPages));
                return readEntries(path + QStringLiteral(".entries"),
                                   *item.member(QStringLiteral("entries")), *page);
            });
    }

    bool readEntries(const QString& entriesPath, const JsonValue& entries, int page) {
        return readArray(entriesPath, entries, [&](const QString& path, const JsonValue& item) {
            if (!expectMembers(path, item, {QStringLiteral("number"), QStringLiteral("code")},
                               {QStringLiteral("name"), QStringLiteral("key")}))
                return false;
            const auto number =
                integerAt(path + QStringLiteral(".number"), *item.member(QStringLiteral("number")));
            const QString* code =
                stringAt(path + QStringLiteral(".code"), *item.member(QStringLiteral("code")));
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
