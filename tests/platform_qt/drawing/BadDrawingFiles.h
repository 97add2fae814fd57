#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace kestrava::test {

// Files that are not drawings one can open, each as a user might meet it.
namespace bad_drawing {

inline std::uint32_t Crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray BigEndian(std::uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    return b;
}

inline QByteArray Chunk(const QByteArray& typeAndData) {
    return BigEndian(static_cast<std::uint32_t>(typeAndData.size() - 4)) + typeAndData + BigEndian(Crc32(typeAndData));
}

// A grey PNG of the given size whose pixel data is a few bytes of noise: its header reads, its
// pixels do not.
inline QByteArray PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    QByteArray header = QByteArrayLiteral("IHDR") + BigEndian(width) + BigEndian(height);
    header.append(char(8)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    return QByteArrayLiteral("\x89PNG\r\n\x1a\n") + Chunk(header) + Chunk(QByteArrayLiteral("IDAT\x01\x02\x03\x04"));
}

inline QByteArray LittleEndian(std::uint32_t v, int bytes) {
    QByteArray b(bytes, '\0');
    for (int i = 0; i < bytes; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return b;
}

// A 24-bit BMP of the given size whose pixel data is missing: its header reads, its pixels do not.
inline QByteArray BmpHeaderOnly(std::uint32_t width, std::uint32_t height) {
    const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    return QByteArrayLiteral("BM") + LittleEndian(54 + rowBytes * height, 4) + LittleEndian(0, 4) +
           LittleEndian(54, 4) + LittleEndian(40, 4) + LittleEndian(width, 4) + LittleEndian(height, 4) +
           LittleEndian(1, 2) + LittleEndian(24, 2) + LittleEndian(0, 4) + LittleEndian(rowBytes * height, 4) +
           LittleEndian(2835, 4) + LittleEndian(2835, 4) + LittleEndian(0, 4) + LittleEndian(0, 4);
}

// A one-page PDF whose standard security handler wants a password the empty one is not.
inline QByteArray EncryptedPdf() {
    const QByteArray key(64, 'a');
    return QByteArrayLiteral("%PDF-1.4\n"
                             "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                             "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
                             "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >> endobj\n"
                             "4 0 obj << /Filter /Standard /V 1 /R 2 /P -4 /O <") +
           key + QByteArrayLiteral("> /U <") + key +
           QByteArrayLiteral("> >> endobj\n"
                             "trailer << /Root 1 0 R /Size 5 /Encrypt 4 0 R /ID [<0123456789abcdef0123456789abcdef> "
                             "<0123456789abcdef0123456789abcdef>] >>\n%%EOF\n");
}

// A well-formed PDF (objects, cross-reference table, trailer) whose page tree has no pages.
inline QByteArray PdfWithoutPages() {
    const QByteArray objects[] = {QByteArrayLiteral("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"),
                                  QByteArrayLiteral("2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n")};
    QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n");
    QByteArray xref = QByteArrayLiteral("xref\n0 3\n0000000000 65535 f \n");
    for (const QByteArray& object : objects) {
        xref += QByteArray::number(pdf.size()).rightJustified(10, '0') + QByteArrayLiteral(" 00000 n \n");
        pdf += object;
    }
    const QByteArray start = QByteArray::number(pdf.size());
    return pdf + xref + QByteArrayLiteral("trailer\n<< /Size 3 /Root 1 0 R >>\nstartxref\n") + start +
           QByteArrayLiteral("\n%%EOF\n");
}

inline bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace bad_drawing
} // namespace kestrava::test
