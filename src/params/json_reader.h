#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace hb362 {

// One value of a JSON text, with the line it starts on, for messages that point
// a person at the place to fix.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    int line = 1;
    bool boolean = false;
    QString text;                                 // a string's value, or a number as written
    QList<JsonValue> items;                       // an array's values
    QList<std::pair<QString, JsonValue>> members; // an object's members, in order

    // The member called name, or nullptr.
    const JsonValue* member(const QString& name) const;
    // A number that is an integer (no fraction, no exponent) in int range.
    std::optional<int> integer() const;
    QString kindName() const;
};

struct JsonError {
    int line = 0;
    QString what;
    QString path; // where in the document, as "$.pages[0].colour", when it matters
};

// Reads a whole UTF-8 JSON text strictly: one value, nothing after it but white
// space, no duplicate member names, valid UTF-8, at most `maxDepth` levels. With
// knownMembers, a member of any other name is refused as soon as its name is read.
// An array of more than kMaxJsonItems values is refused at the first one too many,
// so that memory stays within a small multiple of the text.
// Either the value or the place and reason it was refused.
constexpr qsizetype kMaxJsonItems = 10000;
struct JsonRead {
    std::optional<JsonValue> value;
    JsonError error;
};
JsonRead readJson(const QByteArray& bytes, int maxDepth = 32,
                  const QSet<QString>* knownMembers = nullptr);

} // namespace hb362
