/*
 * Implements bounds-checked cusp access, the ordered aspect-requirement list and the five keyword
 * slots of a chart. Keywords enter either one at a time through AnyadeClaveCarta, which normalises
 * them, or in bulk through SeparaClaves, which only trims. UneClaves builds the comparable form
 * that MismosDatosCarta relies on.
 */
#include "astro/chart_records.h"

#include "astro/astro_error.h"
#include "toolkit/core/text_utils.h"

namespace astro {

namespace {

// A code outside the bitset counts as absent and never reaches bitset::test, which would throw
// std::out_of_range.
bool EnConjunto(const TConjuntoAstros& s, int code) {
  return code >= 0 && code < static_cast<int>(s.size()) && s.test(static_cast<std::size_t>(code));
}

}  // namespace

double Cuspide(const TCalculosCarta& c, int casa) {
  return casa >= 1 && casa <= 12 ? c.Casas[static_cast<std::size_t>(casa - 1)] : 0.0;
}

// The const overload returns 0 for a bad house, but a write needs a real slot, so this overload
// throws.
double& Cuspide(TCalculosCarta& c, int casa) {
  if (casa < 1 || casa > 12) throw ErrorAstro("Cuspide: casa fuera de rango (" + std::to_string(casa) + ")");
  return c.Casas[static_cast<std::size_t>(casa - 1)];
}

int CuentaAstrosRequisitos(const TRequisitosCarta& R) { return static_cast<int>(R.Astros.count()); }

void BorraAspectosMostrar(TRequisitosCarta& R) { R.Aspectos.clear(); }

void AnyadeAspectosMostrar(TRequisitosCarta& R, const TAspectosMostrar& A) { R.Aspectos.push_back(A); }

// A type outside the bitset returns -1 before the scan. A body code outside 0..32 never matches,
// because EnConjunto treats it as absent.
int BuscaAspectosMostrar(const TRequisitosCarta& R, int a, int b, int tipo) {
  if (tipo < 0 || tipo >= static_cast<int>(TConjuntoAspectos().size())) return -1;
  for (std::size_t i = 0; i < R.Aspectos.size(); ++i) {
    const TAspectosMostrar& A = R.Aspectos[i];
    if (!A.Aspectos.test(static_cast<std::size_t>(tipo))) continue;
    if ((EnConjunto(A.AstrosA, a) && EnConjunto(A.AstrosB, b)) ||
        (EnConjunto(A.AstrosA, b) && EnConjunto(A.AstrosB, a)))
      return static_cast<int>(i);
  }
  return -1;
}

void LimpiaDatosCarta(TDatosCarta& D) {
  D.Nombre.clear();
  D.Notas.clear();
  LimpiaClavesCarta(D);
  for (THoraYLugar& H : D.HoraYLugar) LimpiaHoraYLugar(H);
}

void LimpiaClavesCarta(TDatosCarta& D) {
  for (std::string& c : D.Claves) c.clear();
}

std::string NormalizaClave(std::string_view texto) {
  return tk::Minusculas(tk::Recorta(tk::QuitaCaracteres(texto, ",\r\n\t")));
}

// Every slot is checked for the keyword before any is filled: with slots "a", "", "b", adding "b"
// returns 2 rather than taking slot 1. The comparison is exact, and SeparaClaves does not
// normalise, so a slot holding "Rojo" is not found by "rojo".
int AnyadeClaveCarta(TDatosCarta& D, std::string_view texto) {
  const std::string clave = NormalizaClave(texto);
  if (clave.empty()) return -1;
  for (std::size_t i = 0; i < D.Claves.size(); ++i) {
    if (D.Claves[i] == clave) return static_cast<int>(i);
  }
  for (std::size_t i = 0; i < D.Claves.size(); ++i) {
    if (D.Claves[i].empty()) {
      D.Claves[i] = clave;
      return static_cast<int>(i);
    }
  }
  return -1;
}

void BorraClaveCarta(TDatosCarta& D, int indice) {
  if (indice >= 0 && indice < static_cast<int>(D.Claves.size())) D.Claves[static_cast<std::size_t>(indice)].clear();
}

// Pieces beyond the number of slots are dropped.
void SeparaClaves(TDatosCarta& D, std::string_view texto) {
  const std::vector<std::string> piezas = tk::DivideTexto(texto, ",", /*recortar=*/true, /*saltaVacios=*/true);
  for (std::size_t i = 0; i < D.Claves.size(); ++i) D.Claves[i] = i < piezas.size() ? piezas[i] : std::string();
}

std::string UneClaves(const TDatosCarta& D) {
  return tk::UneTextos(std::vector<std::string>(D.Claves.begin(), D.Claves.end()), ", ", /*ordenados=*/true,
                       /*saltaVacios=*/true, /*recortar=*/true);
}

// Keywords are compared through UneClaves, so order, surrounding spaces and case-only duplicates
// are not differences.
bool MismosDatosCarta(const TDatosCarta& a, const TDatosCarta& b) {
  return a.Nombre == b.Nombre && UneClaves(a) == UneClaves(b) && a.Notas == b.Notas &&
         MismaHoraYLugar(a.HoraYLugar[CNatal], b.HoraYLugar[CNatal]) &&
         MismaHoraYLugar(a.HoraYLugar[CRevol], b.HoraYLugar[CRevol]);
}

}  // namespace astro
