#pragma once
// The nine pictures of the import windows: index 0 to 6 stand for the result codes 0 to 6,
// index 7 is the "Save log..." glyph and index 8 stands for code 7 (updated).
#include <QIcon>

inline constexpr int ScannerIconCount = 9;
inline constexpr int SaveLogIcon = 7;

// Drawn afresh on each call: keep the icons where they are painted often.
QIcon ScannerIcon(int index);
// The picture of a result code: codes 1 to 6 their own number, code 7 picture 8, code 0 and any
// other value picture 0.
int ScannerIconIndex(int resultCode);
