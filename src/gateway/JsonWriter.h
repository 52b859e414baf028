#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>

namespace kova::gateway {

// Writes compact JSON straight into one buffer, byte for byte as
// QJsonDocument::Compact writes the same values (keys must be given in the order a
// QJsonObject keeps them: sorted). A document may also be written as the text of a
// string inside the outer one, the way the gateway envelope carries its "Body", so
// a request is written once, not built as a tree and then escaped a second time.
//
// Text is UTF-16 in, UTF-8 out. A lone surrogate is not a character: it is written
// as U+FFFD, as QString::toUtf8() does, where QJsonDocument would write a "\ud800"
// escape that strict readers (ours included) refuse.
class JsonWriter
{
public:
    // `reserve`: the bytes expected; the buffer grows past it when needed.
    explicit JsonWriter(qsizetype reserve = 256);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(QLatin1StringView name);
    void value(QStringView text);
    void value(QLatin1StringView text);
    void value(qint64 number);
    void value(double number);
    void value(bool flag);
    void null();
    // A string value whose text is a document of its own: what is written between
    // these two is that document, escaped as the string's text. One level deep.
    void beginEmbedded();
    void endEmbedded();

    // The bytes written so far; the writer is empty after.
    QByteArray take();

    // Most bytes one UTF-16 unit of text takes inside a string: a control character
    // escaped twice, \\u001f.
    static constexpr qsizetype maxBytesPerUnit = 7;

private:
    char *room(qsizetype bytes);
    void raw(const char *bytes, qsizetype size);
    void separate();
    void punctuation(char c);
    void quote();
    template <typename Unit> void text(const Unit *units, qsizetype count);

    QByteArray m_out; // sized ahead; m_used bytes of it are written
    qsizetype m_used = 0;
    bool m_embedded = false;
    bool m_needComma = false;
    bool m_outerNeedsComma = false;
};

} // namespace kova::gateway
