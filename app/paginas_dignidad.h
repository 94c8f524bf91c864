#pragma once
// What the three dignity-table pages share: one row per sign, tinted by the sign's element,
// read-only cells and headers, and the combos whose items are body display names.

#include <QString>
#include <initializer_list>
#include <string_view>

class QComboBox;
class QWidget;

namespace bd {
class TEditBD;
}

// Row tints by element, fire, earth, air, water (0xBBGGRR).
inline constexpr int kColoresElemento[4] = {0xDBDBFB, 0xDEEEDB, 0xF2EBEA, 0xFFFCDD};
// The fixed term limits.
inline constexpr int kColorFijo = 0xF2F2F2;
// Column headers.
inline constexpr int kColorCabecera = 0xF0FBFF;

// The tint of a sign's row; 0xFFFFFF outside 0..11.
int ColorFilaSigno(int signo);
// The base and the button colour in every state: an edit and a combo's list paint with the
// first, a closed combo with the second.
void PonColorCelda(QWidget* control, int color);
// A read-only edit on a colour: not a tab stop, left alone by the settings engine.
bd::TEditBD* NuevaCelda(QWidget* padre, const QString& nombre, int color, Qt::Alignment alineacion);
// A column header: a read-only, centred edit on cream.
bd::TEditBD* NuevaCabecera(QWidget* padre, const QString& nombre);
// A drop-down list of bodies on its row's colour, nothing chosen until a value is put in.
// The small font is the terms and domicile pages' (11 pixels, items 13 high).
QComboBox* NuevoComboAstros(QWidget* padre, const QString& nombre, int color, bool letraPequena);
// Item 0 "x" when conX, then the display names of the bodies; the chosen item stays chosen and
// shows in the current language.
void RellenaItemsAstros(QComboBox* combo, std::initializer_list<int> astros, bool conX);
// The window's edit of that name (ignoring case); null when there is none or it is no TEditBD.
bd::TEditBD* BuscaEdit(const QWidget* pagina, std::string_view nombre);
