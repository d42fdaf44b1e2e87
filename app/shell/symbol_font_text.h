#pragma once
// Text in the "Symbol" font: its bytes are no CP1250 letters but the signs
// of the Adobe Symbol encoding. The evaluation marks a missing letter with
// the Symbol font's 214, the square root sign; read as CP1250 it would be
// "Ö", a letter the student could have typed. On screen the sign is shown by
// its Unicode character, which any font can draw; the documents keep the
// Symbol byte for the programs that read them.

#include <QString>
#include <string>
#include <string_view>

namespace billora {

// Symbol-font bytes as the signs they stand for. Bytes the encoding leaves
// undefined are read as CP1250.
QString SymbolFontText(std::string_view bytes);

// The inverse: each sign back to its Symbol-font byte; a character the
// encoding lacks is written as CP1250.
std::string SymbolFontBytes(const QString& text);

}  // namespace billora
