// The code pages of RTF's font charsets.
#include "platform/text/RtfCharsets.h"

namespace text {

int charsetCodePage(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 1252; // symbol fonts: bytes stand for themselves
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 10000: return "macintosh";
    case 936: return "GBK";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 866: return "IBM866";
    case 65001: return "UTF-8";
    default: return "windows-" + QByteArray::number(codePage); // 932, 949 and 950 as Windows has them
    }
}

} // namespace text
