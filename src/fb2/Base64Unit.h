#pragma once
// Base64 (RFC 4648, standard alphabet, "=" padding) one group of up to three bytes at a time, for
// writers that read their input in groups and break the lines themselves.
#include <QString>
#include <QtGlobal>

struct TBase64Group
{
    // The group, first byte first; bytes beyond Count are not read.
    quint8 Bytes[3];
    // How many of the three bytes are valid: 0 when the input is exhausted; above 3 counts as 3.
    quint8 Count;
};
static_assert(sizeof(TBase64Group) == 4);

// Four characters for a group of 1 to 3 bytes (padded with "=" for fewer than 3); empty text for
// an empty group.
QString Base64EncodeGroup(TBase64Group group);
