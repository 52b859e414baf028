#include "JsonWriter.h"

#include <QByteArray>
#include <QLocale>

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace kova::gateway {

namespace {

// How an ASCII character is written inside a string: empty when as itself.
struct Escape
{
    char length = 0;
    char bytes[8] = {};
};

using EscapeTable = std::array<Escape, 128>;

constexpr Escape escapeOnce(unsigned char c)
{
    constexpr char hex[] = "0123456789abcdef";
    Escape e;
    const auto two = [&e](char second) {
        e.bytes[0] = '\\';
        e.bytes[1] = second;
        e.length = 2;
    };
    switch (c) {
    case '"':
        two('"');
        break;
    case '\\':
        two('\\');
        break;
    case '\b':
        two('b');
        break;
    case '\f':
        two('f');
        break;
    case '\n':
        two('n');
        break;
    case '\r':
        two('r');
        break;
    case '\t':
        two('t');
        break;
    default:
        if (c < 0x20) {
            const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xf]};
            for (int i = 0; i < 6; ++i)
                e.bytes[i] = u[i];
            e.length = 6;
        }
    }
    return e;
}

// Inside an embedded document a string's escape is escaped once more for the outer
// string: '"' becomes \\\" and a newline \\n.
constexpr Escape escapeTwice(unsigned char c)
{
    const Escape inner = escapeOnce(c);
    Escape e;
    for (int i = 0; i < inner.length; ++i) {
        const char b = inner.bytes[i];
        if (b == '\\' || b == '"')
            e.bytes[int(e.length++)] = '\\';
        e.bytes[int(e.length++)] = b;
    }
    return e;
}

constexpr EscapeTable makeTable(bool embedded)
{
    EscapeTable t{};
    for (unsigned c = 0; c < 128; ++c)
        t[c] = embedded ? escapeTwice(static_cast<unsigned char>(c))
                        : escapeOnce(static_cast<unsigned char>(c));
    return t;
}

constexpr EscapeTable documentEscapes = makeTable(false);
constexpr EscapeTable embeddedEscapes = makeTable(true);
static_assert(embeddedEscapes['\x1f'].length <= JsonWriter::maxBytesPerUnit);

} // namespace

JsonWriter::JsonWriter(qsizetype reserve)
{
    // reserve() allocates what it is asked for; resize() alone would round up.
    m_out.reserve(qMax<qsizetype>(reserve, 16));
    m_out.resize(m_out.capacity());
}

QByteArray JsonWriter::take()
{
    m_out.truncate(m_used);
    m_used = 0;
    m_needComma = m_outerNeedsComma = m_embedded = false;
    return std::exchange(m_out, QByteArray());
}

char *JsonWriter::room(qsizetype bytes)
{
    if (m_out.size() - m_used < bytes)
        m_out.resize(qMax(m_out.size() * 2, m_used + bytes));
    return m_out.data() + m_used;
}

void JsonWriter::punctuation(char c)
{
    *room(1) = c;
    ++m_used;
}

void JsonWriter::separate()
{
    if (m_needComma)
        punctuation(',');
    m_needComma = true;
}

void JsonWriter::quote()
{
    char *p = room(2);
    if (m_embedded)
        *p++ = '\\';
    *p++ = '"';
    m_used = p - m_out.constData();
}

// Escaped UTF-8 of the text, with room made once for the whole text rather than a
// check per character.
template <typename Unit> void JsonWriter::text(const Unit *units, qsizetype count)
{
    const EscapeTable &escapes = m_embedded ? embeddedEscapes : documentEscapes;
    // An escape is copied as a whole 8-byte block: room for the last one's tail too.
    constexpr qsizetype tail = sizeof(Escape::bytes);
    qsizetype need = count * maxBytesPerUnit + tail;
    if (m_out.size() - m_used < need) {
        // Near the end of the room: what this text really takes, so the buffer
        // grows only when it must.
        need = tail;
        for (qsizetype i = 0; i < count; ++i)
            need += char32_t(units[i]) < 0x80 ? qMax<qsizetype>(escapes[units[i]].length, 1) : 3;
    }
    char *p = room(need);
    for (qsizetype i = 0; i < count; ++i) {
        const char32_t u = units[i];
        if (u < 0x80) {
            const Escape &e = escapes[u];
            if (e.length == 0) {
                *p++ = char(u);
            } else {
                std::memcpy(p, e.bytes, sizeof e.bytes);
                p += e.length;
            }
        } else if (u < 0x800) {
            *p++ = char(0xc0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xd800 || u > 0xdfff) {
            *p++ = char(0xe0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3f));
            *p++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xdc00 && i + 1 < count && char32_t(units[i + 1]) - 0xdc00 < 0x400) {
            const char32_t c = 0x10000 + ((u - 0xd800) << 10) + (char32_t(units[++i]) - 0xdc00);
            *p++ = char(0xf0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3f));
            *p++ = char(0x80 | ((c >> 6) & 0x3f));
            *p++ = char(0x80 | (c & 0x3f));
        } else {
            *p++ = char(0xef); // U+FFFD for a lone surrogate
            *p++ = char(0xbf);
            *p++ = char(0xbd);
        }
    }
    m_used = p - m_out.constData();
}

void JsonWriter::beginObject()
{
    separate();
    punctuation('{');
    m_needComma = false;
}

void JsonWriter::endObject()
{
    punctuation('}');
    m_needComma = true;
}

void JsonWriter::beginArray()
{
    separate();
    punctuation('[');
    m_needComma = false;
}

void JsonWriter::endArray()
{
    punctuation(']');
    m_needComma = true;
}

void JsonWriter::key(QLatin1StringView name)
{
    separate();
    quote();
    text(reinterpret_cast<const unsigned char *>(name.data()), name.size());
    quote();
    punctuation(':');
    m_needComma = false;
}

void JsonWriter::value(QStringView s)
{
    separate();
    quote();
    text(s.utf16(), s.size());
    quote();
}

void JsonWriter::value(QLatin1StringView s)
{
    separate();
    quote();
    text(reinterpret_cast<const unsigned char *>(s.data()), s.size());
    quote();
}

void JsonWriter::raw(const char *bytes, qsizetype size)
{
    std::memcpy(room(size), bytes, size_t(size));
    m_used += size;
}

void JsonWriter::value(qint64 number)
{
    separate();
    const QByteArray digits = QByteArray::number(number);
    raw(digits.constData(), digits.size());
}

void JsonWriter::value(double number)
{
    // A JSON value keeps a whole number as an integer while the double holds it
    // exactly (|n| <= 2^53) and writes it so; other finite numbers in their
    // shortest form; infinities and NaN as null.
    constexpr double exactLimit = 9007199254740992.0;
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) <= exactLimit) {
        value(qint64(number));
        return;
    }
    separate();
    const QByteArray digits = std::isfinite(number)
                                  ? QByteArray::number(number, 'g', QLocale::FloatingPointShortest)
                                  : QByteArray("null");
    raw(digits.constData(), digits.size());
}

void JsonWriter::value(bool flag)
{
    separate();
    if (flag)
        raw("true", 4);
    else
        raw("false", 5);
}

void JsonWriter::null()
{
    separate();
    raw("null", 4);
}

void JsonWriter::beginEmbedded()
{
    Q_ASSERT(!m_embedded); // one level of embedding is all the envelope needs
    separate();
    quote();
    m_embedded = true;
    m_outerNeedsComma = true;
    m_needComma = false;
}

void JsonWriter::endEmbedded()
{
    m_embedded = false;
    quote();
    m_needComma = m_outerNeedsComma;
}

} // namespace kova::gateway
