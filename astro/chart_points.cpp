/*
 * Holds the fixed tables behind the chart vocabulary and the lookups over them. Each table is
 * indexed directly by code, sign, element, modality or aspect type. Every public function
 * range-checks the index first and falls back to the unknown text, a canonical placeholder or a
 * default number. Display names go through Traduce, so the name-to-code searches compare against
 * the translated text and return the first match in table order. The angle functions chain:
 * SignoYGrados splits a longitude into sign and in-sign degrees, GradosMinutosSegundos splits
 * degrees further, and the Texto functions format the parts.
 */
#include "astro/chart_points.h"

#include <cmath>

#include "astro/angles.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

// Every name search uses these options, so "jupiter" finds "Júpiter".
constexpr int kIgnoraCasoYAcentos = tk::kOpcSinCaso | tk::kOpcSinAcentos;

// A translation identifier paired with the Spanish text used when no translation exists; both are
// null only in the article slot of an astro that has no article form.
struct TextoTraducible {
  const char* id;
  const char* espanol;
};

std::string Traduce(const TextoTraducible& t) { return tk::Traduce(t.id, t.espanol); }

// Fallback for every display-name lookup with an out-of-range index, and row 0 of the astro and
// aspect tables.
constexpr TextoTraducible kDesconocido = {"sdesconocido", "Desconocido"};

// femenino feeds AstroFemenino and PalabraSegunGenero; canonico never changes with the language.
struct DatosAstro {
  TextoTraducible nombre;
  TextoTraducible conArticulo;  // id null: the plain name
  const char* canonico;
  bool femenino;
  int color;
};

// Rows must follow TPuntoAstro order because the code indexes the array directly. Codes 20 and 21
// share the canonical "Nodo Norte", and 22 and 23 share "Nodo Sur".
constexpr DatosAstro kAstros[kUltimoAstro + 1] = {
    {kDesconocido, {nullptr, nullptr}, "desconocido", false, 0},
    {{"ssol", "Sol"}, {"selsol", "el Sol"}, "Sol", false, 0x00A9A9},
    {{"sluna", "Luna"}, {"slaluna", "la Luna"}, "Luna", true, 0x000080},
    {{"smercurio", "Mercurio"}, {nullptr, nullptr}, "Mercurio", false, 0x000080},
    {{"svenus", "Venus"}, {nullptr, nullptr}, "Venus", false, 0x008000},
    {{"stierra", "Tierra"}, {"slatierra", "la Tierra"}, "Tierra", true, 0},
    {{"smarte", "Marte"}, {nullptr, nullptr}, "Marte", false, 0x0000FF},
    {{"sjupiter", "Júpiter"}, {nullptr, nullptr}, "Jupiter", false, 0x0080FF},
    {{"ssaturno", "Saturno"}, {nullptr, nullptr}, "Saturno", false, 0x606060},
    {{"surano", "Urano"}, {nullptr, nullptr}, "Urano", false, 0xFF0000},
    {{"sneptuno", "Neptuno"}, {nullptr, nullptr}, "Neptuno", false, 0x800080},
    {{"spluton", "Plutón"}, {nullptr, nullptr}, "Pluton", false, 0},
    {{"squiron", "Quirón"}, {nullptr, nullptr}, "Quiron", false, 0x404040},
    {{"slilith", "Lilith"}, {nullptr, nullptr}, "Lilith", true, 0},
    {{"sjuno", "Juno"}, {nullptr, nullptr}, "Juno", false, 0xFF00FF},
    {{"svesta", "Vesta"}, {nullptr, nullptr}, "Vesta", true, 0xFF00FF},
    {{"sascendente", "Ascendente"}, {"selascendente", "el Ascendente"}, "Ascendente", false, 0},
    {{"smediocielo", "Medio Cielo"}, {"selmediocielo", "el Medio Cielo"}, "Medio Cielo", false, 0},
    {{"sdescendente", "Descendente"}, {"seldescendente", "el Descendente"}, "Descendente", false, 0},
    {{"sfondodecielo", "Fondo de Cielo"}, {"selfondodecielo", "el Fondo de Cielo"}, "Fondo de Cielo", false, 0},
    {{"snodonorte", "Nodo Norte"}, {"selnodonorte", "el Nodo Norte"}, "Nodo Norte", false, 0x808080},
    {{"snodonorteverdadero", "Nodo Norte Verdadero"},
     {"selnodonorteverdadero", "el Nodo Norte Verdadero"},
     "Nodo Norte",
     false,
     0x808080},
    {{"snodosur", "Nodo Sur"}, {"selnodosur", "el Nodo Sur"}, "Nodo Sur", false, 0x808080},
    {{"snodosurverdadero", "Nodo Sur Verdadero"},
     {"selnodosurverdadero", "el Nodo Sur Verdadero"},
     "Nodo Sur",
     false,
     0x808080},
    {{"sfortuna", "Fortuna"}, {"slafortuna", "la Fortuna"}, "Fortuna", true, 0},
    {{"sceres", "Ceres"}, {nullptr, nullptr}, "Ceres", true, 0},
    {{"seros", "Eros"}, {nullptr, nullptr}, "Eros", false, 0},
    {{"snessus", "Nessus"}, {nullptr, nullptr}, "Nessus", false, 0},
    {{"spallas", "Pallas"}, {nullptr, nullptr}, "Pallas", true, 0},
    {{"spholus", "Pholus"}, {nullptr, nullptr}, "Pholus", false, 0},
    {{"sspica", "Spica"}, {nullptr, nullptr}, "Spica", true, 0xFF0000},
    {{"sregulus", "Regulus"}, {nullptr, nullptr}, "Regulus", false, 0x800080},
    {{"salgol", "Algol"}, {nullptr, nullptr}, "Algol", true, 0},
};

// elemento indexes kElementos (0..3) and modalidad indexes kModalidades (0..2).
struct DatosSigno {
  TextoTraducible nombre;
  TextoTraducible trasArticulo;
  TextoTraducible conDe;
  const char* canonico;
  int elemento;
  int modalidad;
};

// Sign 0 is Aries, matching SignoYGrados, which counts 30-degree sectors from longitude 0.
// Elements cycle 0..3 and modalities 0..2 along the zodiac, so sign 7 gets element 3 and modality
// 1.
constexpr DatosSigno kSignos[12] = {
    {{"saries", "Aries"}, {"saries_art", "Aries"}, {"sdearies", "de Aries"}, "Aries", 0, 0},
    {{"stauro", "Tauro"}, {"stauro_art", "Tauro"}, {"sdetauro", "de Tauro"}, "Tauro", 1, 1},
    {{"sgeminis", "Géminis"}, {"sgeminis_art", "Géminis"}, {"sdegeminis", "de Géminis"}, "Geminis", 2, 2},
    {{"scancer", "Cáncer"}, {"scancer_art", "Cáncer"}, {"sdecancer", "de Cáncer"}, "Cancer", 3, 0},
    {{"sleo", "Leo"}, {"sleo_art", "Leo"}, {"sdeleo", "de Leo"}, "Leo", 0, 1},
    {{"svirgo", "Virgo"}, {"svirgo_art", "Virgo"}, {"sdevirgo", "de Virgo"}, "Virgo", 1, 2},
    {{"slibra", "Libra"}, {"slibra_art", "Libra"}, {"sdelibra", "de Libra"}, "Libra", 2, 0},
    {{"sescorpio", "Escorpio"}, {"sescorpio_art", "Escorpio"}, {"sdeescorpio", "de Escorpio"}, "Escorpio", 3, 1},
    {{"ssagitario", "Sagitario"}, {"ssagitario_art", "Sagitario"}, {"sdesagitario", "de Sagitario"}, "Sagitario", 0, 2},
    {{"scapricornio", "Capricornio"},
     {"scapricornio_art", "Capricornio"},
     {"sdecapricornio", "de Capricornio"},
     "Capricornio",
     1,
     0},
    {{"sacuario", "Acuario"}, {"sacuario_art", "Acuario"}, {"sdeacuario", "de Acuario"}, "Acuario", 2, 1},
    {{"spiscis", "Piscis"}, {"spiscis_art", "Piscis"}, {"sdepiscis", "de Piscis"}, "Piscis", 3, 2},
};

struct DatosElemento {
  TextoTraducible nombre;
  const char* canonico;
  int color;
  int colorClaro;
};

// ColorElemento picks color or colorClaro by its flag. The earth element has its own id, so it can
// be translated apart from the body Tierra.
constexpr DatosElemento kElementos[4] = {
    {{"sfuego", "Fuego"}, "Fuego", 0x0000FF, 0x2020FF},
    {{"stierra_elemento", "Tierra"}, "Tierra", 0x008000, 0x00C000},
    {{"saire", "Aire"}, "Aire", 0x0359B8, 0x0379E8},
    {{"sagua", "Agua"}, "Agua", 0xFF0000, 0xFF6020},
};

constexpr TextoTraducible kModalidades[3] = {{"scardinal", "Cardinal"}, {"sfija", "Fija"}, {"smutable", "Mutable"}};
constexpr int kColoresModalidad[3] = {0x404040, 0x707070, 0xA0A0A0};

struct DatosAspecto {
  TextoTraducible nombre;
  const char* canonico;
  int angulo;
};

// By type; taNinguno is "no aspect".
constexpr DatosAspecto kAspectos[kUltimoAspecto + 1] = {
    {kDesconocido, "desconocido", -1},
    {{"sconjuncion", "Conjunción"}, "Conjuncion", 0},
    {{"ssemisextil", "Semisextil"}, "SemiSextil", 30},
    {{"ssextil", "Sextil"}, "Sextil", 60},
    {{"scuadratura", "Cuadratura"}, "Cuadratura", 90},
    {{"strigono", "Trígono"}, "Trigono", 120},
    {{"squincuncio", "Quincuncio"}, "Quincuncio", 150},
    {{"soposicion", "Oposición"}, "Oposicion", 180},
};

// Same order as the numbers of TSecta: Dia 0, Noche 1, Mixta 2.
constexpr const char* kSectas[3] = {"Dia", "Noche", "Mixta"};

// A translation may replace the digits of a numeral, and that changes what TextoAbrevCasa returns.
constexpr TextoTraducible kCasas[12] = {
    {"scasa1", "1"}, {"scasa2", "2"}, {"scasa3", "3"}, {"scasa4", "4"},   {"scasa5", "5"},   {"scasa6", "6"},
    {"scasa7", "7"}, {"scasa8", "8"}, {"scasa9", "9"}, {"scasa10", "10"}, {"scasa11", "11"}, {"scasa12", "12"},
};
constexpr TextoTraducible kAbrevCasa = {"sabrevcasa", "c"};
constexpr TextoTraducible kAvisoCasasPorfirio = {
    "savisocasasporfirio",
    "En esta latitud las casas Placidus no están definidas a esta hora: se usan casas Porfirio, cada cuadrante "
    "entre los ángulos dividido en tres partes iguales."};

// EsAspecto excludes taNinguno, so type 0 counts as unknown in names, angles and canonical names.
bool EsAstro(int code) { return code >= 0 && code <= kUltimoAstro; }
bool EsSigno(int signo) { return signo >= 0 && signo < 12; }
bool EsElemento(int elemento) { return elemento >= 0 && elemento < 4; }
bool EsAspecto(int tipo) { return tipo >= taConjuncion && tipo <= kUltimoAspecto; }

bool Iguales(std::string_view a, std::string_view b) { return tk::TextosIguales(a, b, kIgnoraCasoYAcentos); }

}  // namespace

// sinVerdadero remaps 21 to 20 and 23 to 22 before the lookup. The article form is used only when
// it is asked for and the row has an article id; otherwise the plain name is used.
std::string NombreAstro(int code, bool conArticulo, bool sinAcentos, bool sinVerdadero) {
  if (!EsAstro(code)) {
    const std::string n = Traduce(kDesconocido);
    return sinAcentos ? tk::QuitaAcentos(n) : n;
  }
  if (sinVerdadero && code == ptNodoNorteVerdadero) code = ptNodoNorte;
  if (sinVerdadero && code == ptNodoSurVerdadero) code = ptNodoSur;
  const DatosAstro& a = kAstros[code];
  const std::string n = conArticulo && a.conArticulo.id ? Traduce(a.conArticulo) : Traduce(a.nombre);
  return sinAcentos ? tk::QuitaAcentos(n) : n;
}

// For each code the plain name is tried, then the article form, and the first hit wins: "el sol"
// and "SOL" both give 1. Code 0 is in the loop, so "Desconocido" also gives 0, which cannot be
// told apart from no match.
int AstroDeNombre(std::string_view texto) {
  for (int code = 0; code <= kUltimoAstro; ++code) {
    if (Iguales(texto, NombreAstro(code)) || Iguales(texto, NombreAstro(code, true))) return code;
  }
  return 0;
}

bool AstroFemenino(int code) { return EsAstro(code) && kAstros[code].femenino; }

std::string PalabraSegunGenero(int code, std::string_view masculino, std::string_view femenino) {
  return std::string(AstroFemenino(code) ? femenino : masculino);
}

int ColorAstro(int code) { return EsAstro(code) ? kAstros[code].color : 0; }

std::string NombreAspecto(int tipo, bool sinAcentos) {
  const std::string n = Traduce(EsAspecto(tipo) ? kAspectos[tipo].nombre : kDesconocido);
  return sinAcentos ? tk::QuitaAcentos(n) : n;
}

// Starts at taNinguno, whose name is the unknown text, so "Desconocido" returns 0 just as an
// unmatched text does.
int AspectoDeNombre(std::string_view texto) {
  for (int tipo = taNinguno; tipo <= kUltimoAspecto; ++tipo) {
    if (Iguales(texto, NombreAspecto(tipo))) return tipo;
  }
  return taNinguno;
}

int AnguloAspecto(int tipo) { return EsAspecto(tipo) ? kAspectos[tipo].angulo : -1; }

std::string NombreSigno(int signo, bool trasArticulo) {
  if (!EsSigno(signo)) return Traduce(kDesconocido);
  return Traduce(trasArticulo ? kSignos[signo].trasArticulo : kSignos[signo].nombre);
}

std::string TextoDeSigno(int signo) { return Traduce(EsSigno(signo) ? kSignos[signo].conDe : kDesconocido); }

// signo is written only on a match; on failure it keeps its previous value.
bool SignoDeNombre(std::string_view texto, int& signo) {
  for (int s = 0; s < 12; ++s) {
    if (Iguales(texto, NombreSigno(s))) {
      signo = s;
      return true;
    }
  }
  return false;
}

int SignoOpuesto(int signo) { return EsSigno(signo) ? (signo + 6) % 12 : 6; }

int ElementoSigno(int signo) { return EsSigno(signo) ? kSignos[signo].elemento : 0; }

std::string NombreElemento(int elemento) {
  return Traduce(EsElemento(elemento) ? kElementos[elemento].nombre : kDesconocido);
}

int ColorElemento(int elemento, bool claro) {
  if (!EsElemento(elemento)) return 0;
  return claro ? kElementos[elemento].colorClaro : kElementos[elemento].color;
}

// An invalid sign gets element 0's colour, because ElementoSigno falls back to 0.
int ColorSigno(int signo) { return ColorElemento(ElementoSigno(signo)); }

int ColorSimboloSigno(int signo) { return ColorSigno(signo); }

int ModalidadSigno(int signo) { return EsSigno(signo) ? kSignos[signo].modalidad : 2; }

std::string NombreModalidad(int modalidad) {
  return modalidad >= 0 && modalidad < 3 ? Traduce(kModalidades[modalidad]) : "-";
}

int ColorModalidad(int modalidad) { return modalidad >= 0 && modalidad < 3 ? kColoresModalidad[modalidad] : 0; }

std::string TextoNumeroCasa(int casa) { return casa >= 1 && casa <= 12 ? Traduce(kCasas[casa - 1]) : ""; }

// The prefix is added only while the numeral is still the decimal number: house 3 gives the
// uppercased abbreviation plus "3", and a translated numeral comes back alone. A house outside
// 1..12 gives an empty numeral, which never equals its decimal text, so the result is empty.
std::string TextoAbrevCasa(int casa) {
  const std::string numeral = TextoNumeroCasa(casa);
  if (numeral == std::to_string(casa)) return tk::Mayusculas(Traduce(kAbrevCasa)) + numeral;
  return numeral;
}

std::string TextoAvisoCasasPorfirio() { return Traduce(kAvisoCasasPorfirio); }

std::string NomConfigAstro(int code) { return EsAstro(code) ? kAstros[code].canonico : "desconocido"; }

std::string NomConfigSigno(int signo) { return EsSigno(signo) ? kSignos[signo].canonico : "desconocido"; }

std::string NomConfigAspecto(int tipo) { return EsAspecto(tipo) ? kAspectos[tipo].canonico : "desconocido"; }

std::string NomConfigElemento(int elemento) {
  return EsElemento(elemento) ? kElementos[elemento].canonico : "desconocido";
}

std::string NomConfigSecta(int secta) { return secta >= 0 && secta < 3 ? kSectas[secta] : "desconocida"; }

// The canonical name is checked before the display name for each code. Code 20 comes before 21 and
// both are canonically "Nodo Norte", so that text gives 20; code 21 is reached only through its
// display name.
int AstroDeNomConfig(std::string_view texto) {
  for (int code = 0; code <= kUltimoAstro; ++code) {
    if (Iguales(texto, kAstros[code].canonico) || Iguales(texto, NombreAstro(code))) return code;
  }
  return 0;
}

bool SignoDeNomConfig(std::string_view texto, int& signo) {
  for (int s = 0; s < 12; ++s) {
    if (Iguales(texto, kSignos[s].canonico) || Iguales(texto, NombreSigno(s))) {
      signo = s;
      return true;
    }
  }
  return false;
}

// trunc(r / 30) picks the 30-degree sector, and the clamp keeps the index at 11 should the
// quotient reach 12. Example: 245.5 gives sign 8 with grados 5.5 and returns 240.
double SignoYGrados(double x, int& signo, double& grados) {
  const double r = ReduceGrados(x);
  signo = std::isfinite(r) ? static_cast<int>(std::trunc(r / 30)) : 0;
  if (signo > 11) signo = 11;
  grados = r - 30.0 * signo;
  return 30.0 * signo;
}

int SignoDeLongitud(double x) {
  int signo;
  double grados;
  SignoYGrados(x, signo, grados);
  return signo;
}

// Rounds the distance to the nearest multiple of 30 and looks for an aspect with exactly that
// angle. For 100 the rounded multiple is 3 (90), a square. For 44 it is 1 (30), a semisextile. For
// 210 it is 7, and no aspect has 210 degrees, so the result is taNinguno.
int TipoAspectoDeArco(double distancia) {
  const double n = std::nearbyint(distancia / 30);
  for (int tipo = taConjuncion; tipo <= kUltimoAspecto; ++tipo) {
    if (n * 30 == kAspectos[tipo].angulo) return tipo;
  }
  return taNinguno;
}

void GradosMinutosSegundos(double x, bool conSegundos, int& grados, int& minutos, double& segundos) {
  const double r = ReduceGrados(x);
  if (!std::isfinite(r)) {
    grados = minutos = 0;
    segundos = 0;
    return;
  }
  grados = static_cast<int>(std::trunc(r));
  const double fm = 60 * (r - grados);
  minutos = static_cast<int>(std::trunc(fm));
  segundos = std::nearbyint(60 * (fm - minutos));
  if (conSegundos && segundos != 60) return;
  if (segundos > 29) ++minutos;
  if (minutos == 60) {
    minutos = 0;
    ++grados;
  }
  if (grados == 360) grados = 0;
  segundos = 0;
}

// By now the seconds are whole and below 60, because a 60 was carried and zeroed, so the cast
// loses nothing.
std::string TextoGradosMinutos(double x, bool conSegundos, bool dosDigitos) {
  int g, m;
  double s;
  GradosMinutosSegundos(x, conSegundos, g, m, s);
  auto numero = [dosDigitos](int n) { return dosDigitos ? tk::DosDigitos(n) : std::to_string(n); };
  std::string t = numero(g);
  t += "º ";
  t += numero(m);
  t += '\'';
  if (conSegundos) {
    t += ' ';
    t += numero(static_cast<int>(s));
    t += '"';
  }
  return t;
}

std::string TextoGrados(double x) { return TextoGradosMinutos(x, /*conSegundos=*/false, /*dosDigitos=*/false); }

// The sign comes from the unrounded longitude; conSegundos affects only the second split.
void DescomponeLongitud(double x, bool conSegundos, int& signo, int& grados, int& minutos, double& segundos) {
  double enSigno;
  SignoYGrados(x, signo, enSigno);
  GradosMinutosSegundos(enSigno, conSegundos, grados, minutos, segundos);
}

std::string TextoPosicionSigno(double x, bool conSegundos, bool dosDigitos) {
  int signo;
  double enSigno;
  SignoYGrados(x, signo, enSigno);
  return NombreSigno(signo) + " " + TextoGradosMinutos(enSigno, conSegundos, dosDigitos);
}

}  // namespace astro
