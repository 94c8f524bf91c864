#pragma once
// Report text with glyphs: names of bodies and signs found in a text become inline glyph
// pictures, tinted, beside or instead of the name.

#include <QImage>
#include <string>
#include <string_view>

#include "document/doc.h"
#include "document/runs.h"

namespace informes {

inline constexpr const char* kMarcaInicio = "<<<";
inline constexpr const char* kMarcaFin = ">>>";
// The glyph height as a share of the line height.
inline constexpr float kFactorSimbolo = 0.85f;

// A character that ends a word: after folding accents and upper-casing, anything but A..Z,
// the digits 0 and 1, "<" and ">".
bool EsLimiteDePalabra(char32_t c);
// Encloses in "<<<" and ">>>" each whole-word mention (ignoring case and accents) of the true
// nodes, then of every other body, then of every sign in its article and plain form; with
// soloPrimera only the first mention of each name.
std::string MarcaNombresEnTexto(std::string_view texto, bool soloPrimera);

// The text as runs in `formato` (its colour replaced by `color` unless clNone): each tagged
// body (other than the Earth and the angles) and sign gets a blank and its glyph, tinted in
// `color` or in its own colour; with reemplazaNombres the name's text is dropped (angles and
// unrecognised names keep it). No blank before a glyph while no text precedes it.
doc::tTextMultiFormat TextoConSimbolos(std::string_view texto, const doc::tFontFormat& formato, int color,
                                       bool soloPrimera, bool reemplazaNombres);
// The cell of a body: "AC", "MC", "DC", "IC" for the angles 16..19, else its glyph alone.
doc::tTextMultiFormat RunsAstro(int code, const doc::tFontFormat& formato);
// The sign glyph followed by " 12º 30'" (whole degrees and minutes within the sign).
doc::tTextMultiFormat RunsPosicionSigno(double longitud, const doc::tFontFormat& formato);

// Places a picture at the cursor inside a line of the current font: S = line height x factor
// (below 0.01: 0.85), the picture fitted into S keeping its shape, lowered to sit in the line
// (the cursor does not go down and back, so no page break parts it from its line); the cursor
// keeps its Y and moves right past the picture (1.2 x its width), or, in a cell of anchoCelda
// cm, the picture is centred in the cell and the cursor ends at the cell's end.
void InsertaImagenEnLinea(doc::tDoc& d, const QImage& imagen, float anchoCelda, float factor);
// The same with a body or sign glyph in `color`; nothing when there is no glyph.
void InsertaSimboloAstro(doc::tDoc& d, int code, int color, float factor, float anchoCelda);
void InsertaSimboloSigno(doc::tDoc& d, int signo, int color, float factor, float anchoCelda);

// The shortest decimal text of a value ("5", "-3", "2.5").
std::string TextoValorPuntos(double valor);
// Writes a value in colorNegativo below -0.01, colorPositivo above 0.01, else in the current
// colour; in brackets when conCorchetes; centred in the current cell when enCelda, else as
// running text. The current colour is restored.
void EscribePuntos(doc::tDoc& d, double valor, int colorPositivo, int colorNegativo, bool enCelda, bool conCorchetes);

}  // namespace informes
