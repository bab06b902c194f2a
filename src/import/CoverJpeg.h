#pragma once
// Covers are stored as JPEG pictures, whatever format the book carries them in.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The picture encoded as JPEG, a transparent picture laid on white first; empty when the
// picture is null or cannot be encoded.
QByteArray CoverAsJpeg(const QImage &picture);
// The picture re-encoded as JPEG as above. Nothing when the bytes are no picture that can be
// read.
std::optional<QByteArray> CoverAsJpeg(const QByteArray &picture);

// A book's cover as the library stores it.
struct PreparedCover
{
    // The book carries a cover (a non-blank base64 text).
    bool Present = false;
    // The cover as JPEG; nothing when the text is no picture that can be read.
    std::optional<QByteArray> Jpeg;
};

// Decodes the base64 text of a cover and re-encodes it as JPEG.
PreparedCover PrepareCover(const QString &coverData);
