#pragma once
// Covers are stored as JPEG pictures, whatever format the book carries them in.
#include <QByteArray>

#include <optional>

// The picture re-encoded as JPEG; a transparent picture is laid on white first. Nothing when the
// bytes are no picture that can be read.
std::optional<QByteArray> CoverAsJpeg(const QByteArray &picture);
