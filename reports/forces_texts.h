#pragma once
// The texts of the forces report: the Spanish default of every translatable text, and for each
// scored case of a body its title, explanation and consequence, composed from those texts, the
// body's sign and the case's parameters.

#include <span>
#include <string>
#include <string_view>

#include "astro/ephemeris.h"
#include "astro/forces.h"

namespace informes {

// One translatable text of the report: its identifier and Spanish default.
struct TTextoInforme {
  const char* id;
  const char* espanol;
};

// Every text of the report in a fixed order (the case texts, body and house meanings and group
// introductions, then the report's own notes).
std::span<const TTextoInforme> TextosInformeFuerzas();
// The Spanish default of an identifier; empty when the table lacks it.
std::string_view DefectoTextoFuerzas(std::string_view id);
// The text in the language in force (the Spanish default when untranslated); empty for an
// identifier the table lacks.
std::string TextoFuerzas(std::string_view id);
// The "_m" or "_f" text of a pair by the body's grammatical gender.
std::string TextoFuerzasGenero(int code, std::string_view base);
// A label and the colon after it, as the language in force writes them ("Fuerza: ", French
// "Force : ").
std::string TextoEtiqueta(std::string_view etiqueta);

// How long the report's texts are, as the forces window's "Breve", "Media" and "Mayor" number
// it in the "VerbosidadFuerzas" setting.
enum class TVerbosidad : int { Breve = 0, Media = 1, Mayor = 2 };
// The verbosity of a stored number: below 0 brief, above 2 long.
TVerbosidad VerbosidadInforme(int verbosidad);

// The three sentences of one case line; an empty explanation or consequence is left out.
struct TTextosCaso {
  std::string Titulo;
  std::string Explicacion;
  std::string Consecuencia;
};

// The texts of a case of the body `code` of the record. Verbosity changes only the house
// titles; the caller decides which sentences to write. The real speed of the speed cases comes
// from `ef`.
TTextosCaso TextosCaso(const astro::TFuerzasPlanetas& f, int code, const astro::TCasoDignidad& caso,
                       TVerbosidad verbosidad, const astro::Efemeride& ef = astro::EfemerideReal());

// The case line's text: the title; from medium on the explanation, at long the consequence,
// each after a blank and only when not empty.
std::string TextoLineaCaso(const TTextosCaso& t, TVerbosidad verbosidad);
// The case's points as the line shows them: "+" in front from 1 up ("+5", "0", "-3").
std::string TextoPuntosCaso(int puntos);

// The colour of a case line (BGR): navy 0x800000 for points above 0.01, else maroon 0x000080.
inline int ColorCasoDignidad(double puntos) { return puntos > 0.01 ? 0x800000 : 0x000080; }

// What a body stands for (Sun, Moon, Mercury, Venus, Mars .. Pluto); empty for other codes.
std::string TextoSignificadoAstro(int code);
// The meaning of a house 1..12; empty for another number.
std::string TextoSignificadoCasa(int casa);
// The introductions of the three body groups.
std::string TextoGrupoPersonales();
std::string TextoGrupoSociales();
std::string TextoGrupoTranspersonales();

}  // namespace informes
