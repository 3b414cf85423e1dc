#pragma once
// Hand-made PNG files for the photo tests: a header that claims any size, with as little data behind it as asked.
#include <QByteArray>
#include <QtEndian>

namespace vexlo::test {

/// The CRC-32 that PNG chunks end with.
inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    QByteArray length(4, '\0');
    qToBigEndian(quint32(data.size()), length.data());
    const QByteArray typed = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(typed), crc.data());
    return length + typed + crc;
}

/// A PNG whose header claims `width` x `height` pixels of one bit each, with `rows` rows of data and no more.
inline QByteArray pngClaiming(quint32 width, quint32 height, int rows)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // greyscale
    QByteArray raw;
    const int rowBytes = int((width + 7) / 8) + 1;
    for (int i = 0; i < rows; ++i)
        raw.append(QByteArray(rowBytes, '\0'));
    QByteArray compressed = qCompress(raw).mid(4); // qCompress puts the length before the zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed) +
           pngChunk("IEND", {});
}

} // namespace vexlo::test
