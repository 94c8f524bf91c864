#include "data/core/text_table.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>

#include "data/core/errors.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/files.h"
#include "toolkit/core/format_patterns.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/text_utils.h"
#include "toolkit/core/utf8.h"

namespace bd {

namespace {

// What CabecerasTextoAnalizadas tells.
std::atomic<std::uint64_t> cabecerasAnalizadas{0};

// How many bytes of UTF-8 signatures start the text: Windows editors write one (and may
// double it), and it belongs to no cell.
std::size_t BytesFirmaUTF8(std::string_view texto) {
  constexpr std::string_view kFirma = "\xEF\xBB\xBF";
  std::size_t n = 0;
  while (texto.substr(n, kFirma.size()) == kFirma) n += kFirma.size();
  return n;
}

// The lines of a text; CR LF, LF and a lone CR each end a line, and a final line end
// makes no extra line. Leading UTF-8 signatures are skipped.
std::vector<std::string_view> DivideLineasTabla(std::string_view texto) {
  texto.remove_prefix(BytesFirmaUTF8(texto));
  std::vector<std::string_view> lineas;
  std::size_t inicio = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c != '\r' && c != '\n') continue;
    lineas.push_back(texto.substr(inicio, i - inicio));
    if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    inicio = i + 1;
  }
  if (inicio < texto.size()) lineas.push_back(texto.substr(inicio));
  return lineas;
}

// The cells of a row line: split at TAB keeping empty cells; a TAB at the very end starts
// no further cell, so an empty line is one empty cell.
void DivideCeldas(std::string_view linea, std::vector<std::string_view>& celdas) {
  celdas.clear();
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t tab = linea.find('\t', inicio);
    if (tab == std::string_view::npos) {
      if (inicio < linea.size() || celdas.empty()) celdas.push_back(linea.substr(inicio));
      return;
    }
    celdas.push_back(linea.substr(inicio, tab - inicio));
    inicio = tab + 1;
  }
}

tDefCampoBD CampoDeCelda(std::string_view celda, std::int32_t ordinal, bool& esClave) {
  tDefCampoBD campo;
  std::string nombre;
  const std::size_t parentesis = celda.rfind('(');
  esClave = false;
  if (parentesis == std::string_view::npos) {
    nombre = celda;
    campo.TipoCampo = vtqStr;
  } else {
    nombre = celda.substr(0, parentesis);
    const std::string_view parteTipo = celda.substr(parentesis + 1);
    esClave = parteTipo.find('*') != std::string_view::npos;
    campo.Escapado = parteTipo.find('!') != std::string_view::npos;
    campo.TipoCampo = TipoCampoTexto(parteTipo);
  }
  campo.NombreCampo = tk::RecortaBytes(nombre, 255);
  campo.Ordinal = ordinal;
  campo.Titulo = tk::RecortaBytes(nombre + " (" + NombreTipoVariant(campo.TipoCampo) + ")", 128);
  return campo;
}

// The cell a row holds before its text is read: the empty value of the field's type.
tVariantQuz CeldaVacia(tVarTypeQuz tipo) {
  tVariantQuz v;
  v.Tipo = tipo;
  v.VaciaContenido();
  // Columns of an unrecognised type (and blobs, which a text cannot hold) stay null.
  v.Nulo = tipo == vtqNull || tipo == vtqBlob;
  return v;
}

// A date-time cell: the date and/or time of the text, or the no-value marker when the text
// holds a date or a time that does not exist ("2020/13/45 10:00:00" is not 10:00 on day 0).
double FechaHoraDeCelda(std::string_view texto) {
  // The parts as the parser splits them: the time starts at the digits before the first ":".
  const std::string t = tk::NormalizaFechaHora(texto);
  std::size_t inicio = t.find(':');
  if (inicio != std::string::npos)
    while (inicio > 0 && t[inicio - 1] >= '0' && t[inicio - 1] <= '9') --inicio;
  const std::string fecha = tk::Recorta(std::string_view(t).substr(0, inicio));
  // The cell writer puts a four-digit year first ("0005/01/03 10:00:00"); read day first, a
  // year up to 31 would be taken for the day (3 January 2005).
  if (fecha.size() > 5 && fecha[4] == ' ' &&
      std::all_of(fecha.begin(), fecha.begin() + 4, [](char c) { return c >= '0' && c <= '9'; })) {
    double dia = 0;
    double hora = 0;
    if (!tk::LeeFechaAMD(fecha, dia)) return tk::kSinFecha;
    if (inicio == std::string::npos) return dia;
    if (!tk::LeeHora(std::string_view(t).substr(inicio), hora)) return tk::kSinFecha;
    return tk::CombinaFechaHora(dia, hora);
  }
  const double valor = tk::TextoAFechaHoraDef(texto, tk::kSinFecha);
  if (valor == tk::kSinFecha || inicio == std::string::npos) return valor;  // a date alone parsed whole
  double x = 0;
  if (!fecha.empty() && !tk::LeeFecha(fecha, x)) return tk::kSinFecha;
  if (!tk::LeeHora(std::string_view(t).substr(inicio), x)) return tk::kSinFecha;
  return valor;
}

// The characters of a text cell as stored: its bytes when they are UTF-8, else read as
// Windows-1252 (a spreadsheet's export, an older editor), so a letter is never shown garbled
// nor turned into U+FFFD on its way through a window. Escapes are decoded for escaped columns.
std::string TextoDeCelda(std::string_view celda, bool escapado) {
  std::string texto = tk::utf8::EsValido(celda) ? std::string(celda) : tk::utf8::DesdeWindows1252(celda);
  return escapado ? DecodificaTextoTab(texto) : texto;
}

tVariantQuz CeldaDeTexto(std::string_view texto, const tDefCampoBD& campo) {
  if (campo.TipoCampo == vtqNull || campo.TipoCampo == vtqBlob) return CeldaVacia(campo.TipoCampo);
  tVariantQuz v = campo.TipoCampo == vtqStr ? TextoAVariant(TextoDeCelda(texto, campo.Escapado), vtqStr)
                                            : TextoAVariant(texto, campo.TipoCampo);
  if (campo.TipoCampo == vtqDateTime) v.Doble = FechaHoraDeCelda(texto);
  // Cells are held as the date kind of the platform's variants: the time of day stays in
  // the value.
  if (v.Tipo == vtqDateTime || v.Tipo == vtqTime) v.Tipo = vtqDate;
  return v;
}

// Split at every TAB, empty cells kept, so a line joined again keeps its bytes.
std::vector<std::string> DivideEnTabs(std::string_view linea) {
  std::vector<std::string> celdas;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t tab = linea.find('\t', inicio);
    celdas.emplace_back(linea.substr(inicio, tab == std::string_view::npos ? std::string_view::npos : tab - inicio));
    if (tab == std::string_view::npos) return celdas;
    inicio = tab + 1;
  }
}

std::string UneConTabs(const std::vector<std::string>& celdas) {
  std::string linea;
  for (std::size_t i = 0; i < celdas.size(); ++i) {
    if (i > 0) linea += '\t';
    linea += celdas[i];
  }
  return linea;
}

// The lines of a table file; raises when the file cannot be read.
std::vector<std::string> LeeLineasFichero(const std::string& fichero) {
  std::string contenido;
  if (!tk::LeeFicheroTexto(fichero, contenido)) throw EQuz("No se ha podido abrir el fichero:\r\n" + fichero);
  std::vector<std::string> lineas;
  for (const std::string_view l : DivideLineasTabla(contenido)) lineas.emplace_back(l);
  return lineas;
}

// Every line with CR LF, through a temporary file renamed over the old one.
bool GuardaLineasFichero(const std::string& fichero, const std::vector<std::string>& lineas) {
  std::string contenido;
  for (const std::string& l : lineas) {
    contenido += l;
    contenido += "\r\n";
  }
  return tk::EscribeFicheroSeguro(fichero, contenido);
}

// "chartlist" for "/datos/chartlist.txt".
std::string NombreBase(const std::string& fichero) { return tk::QuitaExtension(tk::NombreFichero(fichero)); }

// The file as the table's identity: its file, base name as NombreTabla, no password, bdTexto.
void AsignaIdentidadTexto(const std::string& fichero, tTablaRAM& tabla) {
  tabla.AsignaFichero(fichero);
  tabla.NombreTabla = NombreBase(fichero);
  tabla.Contrasenya.clear();
  tabla.TipoConexion = bdTexto;
}

// Line 1 of the file, without its line end and leading UTF-8 signatures; false when the
// file cannot be opened.
bool LeePrimeraLinea(const std::string& fichero, std::string& linea) {
  std::ifstream f(fichero, std::ios::binary);
  if (!f) return false;
  linea.clear();
  std::getline(f, linea, '\n');
  linea.erase(0, BytesFirmaUTF8(linea));
  const std::size_t cr = linea.find('\r');
  if (cr != std::string::npos) linea.resize(cr);
  return !f.bad();
}

}  // namespace

bool ConectaTexto(tTXTconn& conexion, const std::string& fichero) {
  conexion.Fichero = fichero;
  return ExisteFicheroBD(fichero);
}

void DesconectaTexto(tTXTconn&) {}

bool AbreConsultaTexto(const std::string& fichero) { return ExisteFicheroBD(fichero); }

tVarTypeQuz TipoCampoTexto(std::string_view parteTipo) {
  std::string palabra;
  for (const char c : tk::Recorta(tk::Minusculas(parteTipo)))
    if (c >= 'a' && c <= 'z') palabra += c;
  if (palabra == "str") return vtqStr;
  if (palabra == "int") return vtqInt;
  if (palabra == "real") return vtqReal;
  if (palabra == "curr") return vtqCurr;
  if (palabra == "bool") return vtqBool;
  if (palabra == "date") return vtqDate;
  if (palabra == "time") return vtqTime;
  if (palabra == "datetime") return vtqDateTime;
  return vtqNull;
}

tCabeceraTexto AnalizaCabeceraTexto(std::string_view lineaCabecera) {
  cabecerasAnalizadas.fetch_add(1, std::memory_order_relaxed);
  lineaCabecera.remove_prefix(BytesFirmaUTF8(lineaCabecera));
  tCabeceraTexto cabecera;
  std::vector<std::string> nombresClave;
  const std::vector<std::string> celdas = tk::DivideTexto(lineaCabecera, "\t", /*recortar=*/true, /*saltaVacios=*/true);
  tListaCamposBD enCabecera;
  enCabecera.reserve(celdas.size());
  std::int32_t ordinal = 0;
  for (const std::string& celda : celdas) {
    bool esClave = false;
    tDefCampoBD campo = CampoDeCelda(celda, ordinal++, esClave);
    if (esClave) nombresClave.push_back(campo.NombreCampo);
    enCabecera.push_back(std::move(campo));
  }
  // A stable sort places each field before the first one whose name sorts after it, so
  // equal names keep header order; n log n, since a damaged header may have many cells.
  std::vector<std::size_t> orden(enCabecera.size());
  for (std::size_t i = 0; i < orden.size(); ++i) orden[i] = i;
  std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) {
    return tk::ComparaColacionSinCaso(enCabecera[a].NombreCampo, enCabecera[b].NombreCampo) < 0;
  });
  cabecera.Campos.reserve(orden.size());
  for (const std::size_t i : orden) cabecera.Campos.push_back(std::move(enCabecera[i]));
  std::vector<bool> esClave(cabecera.Campos.size(), false);
  for (const std::string& nombre : nombresClave) {
    const std::int32_t indice = IndiceCampoLista(cabecera.Campos, nombre);
    if (indice < 0 || esClave[static_cast<std::size_t>(indice)]) continue;
    esClave[static_cast<std::size_t>(indice)] = true;
    cabecera.CamposClave.push_back(indice);
  }
  return cabecera;
}

std::uint64_t CabecerasTextoAnalizadas() { return cabecerasAnalizadas.load(std::memory_order_relaxed); }

std::optional<tCabeceraTexto> LeeCabeceraFicheroTexto(const std::string& fichero, std::size_t celdasMaximas) {
  std::string linea;
  if (!LeePrimeraLinea(fichero, linea)) return std::nullopt;
  if (celdasMaximas != SIZE_MAX) {
    // Cells with a byte above the blank, counted without making them.
    std::size_t celdas = 0;
    bool llena = false;
    for (const char c : linea) {
      if (c == '\t') {
        celdas += llena;
        llena = false;
      } else if (static_cast<unsigned char>(c) > ' ') {
        llena = true;
      }
    }
    celdas += llena;
    if (celdas > celdasMaximas) return tCabeceraTexto{};
  }
  return AnalizaCabeceraTexto(linea);
}

std::vector<tRegistroBD> LeeRegistrosTexto(std::string_view texto, const tListaCamposBD& campos) {
  const std::size_t numCampos = campos.size();
  std::vector<std::int32_t> campoEnPosicion(numCampos, -1);
  for (std::size_t f = 0; f < numCampos; ++f) {
    const std::int32_t p = campos[f].Ordinal;
    if (p >= 0 && static_cast<std::size_t>(p) < numCampos) campoEnPosicion[p] = static_cast<std::int32_t>(f);
  }
  const std::vector<std::string_view> lineas = DivideLineasTabla(texto);
  std::vector<tRegistroBD> registros;
  if (lineas.size() > 1) registros.reserve(lineas.size() - 1);
  std::vector<std::string_view> celdas;  // one line's, reused
  for (std::size_t l = 1; l < lineas.size(); ++l) {
    tRegistroBD registro;
    registro.Celdas.reserve(numCampos);
    for (const tDefCampoBD& campo : campos) registro.Celdas.push_back(CeldaVacia(campo.TipoCampo));
    DivideCeldas(lineas[l], celdas);
    registro.CeldasLinea = static_cast<std::int32_t>(std::min<std::size_t>(celdas.size(), INT32_MAX));
    for (std::size_t p = 0; p < numCampos && p < celdas.size(); ++p) {
      const std::int32_t f = campoEnPosicion[p];
      if (f >= 0) registro.Celdas[f] = CeldaDeTexto(celdas[p], campos[f]);
    }
    registros.push_back(std::move(registro));
  }
  return registros;
}

std::vector<std::string_view> LineasFilasTexto(std::string_view texto) {
  std::vector<std::string_view> lineas = DivideLineasTabla(texto);
  if (!lineas.empty()) lineas.erase(lineas.begin());
  return lineas;
}

std::vector<std::vector<std::string>> LeeCeldasTexto(std::string_view texto) {
  std::vector<std::vector<std::string>> filas;
  const std::vector<std::string_view> lineas = DivideLineasTabla(texto);
  for (std::size_t l = 1; l < lineas.size(); ++l) {
    std::vector<std::string_view> partes;
    DivideCeldas(lineas[l], partes);
    filas.emplace_back(partes.begin(), partes.end());
  }
  return filas;
}

bool CeldaLegibleTexto(std::string_view texto, const tDefCampoBD& campo) {
  if (texto.empty()) return true;
  double x = 0;
  switch (campo.TipoCampo) {
    // A word of neither list gives back each default.
    case vtqBool: return tk::TextoABool(texto, false) == tk::TextoABool(texto, true);
    case vtqInt: {
      int n = 0;
      return tk::LeeEntero(texto, /*puntoEsDecimal=*/false, /*extraer=*/false, n);
    }
    case vtqReal:
    case vtqCurr: return tk::LeeReal(texto, tk::PuntoEsDecimal(texto), /*extraer=*/false, x);
    case vtqDateTime: return FechaHoraDeCelda(texto) != tk::kSinFecha;
    case vtqDate: return tk::LeeFecha(texto, x) || tk::LeeFechaAMD(texto, x);
    case vtqTime: return tk::LeeHora(texto, x);
    default: return true;
  }
}

void EstructuraTexto(const std::string& fichero, tTablaRAM& tabla) {
  if (!ExisteFicheroBD(fichero)) tk::ErrorFatal("No se puede conectar a la base de datos", "Error");
  LeeCabeceraTexto(fichero, tabla);
}

void LeeCabeceraTexto(const std::string& fichero, tTablaRAM& tabla) {
  AsignaIdentidadTexto(fichero, tabla);
  std::string linea;
  if (!LeePrimeraLinea(fichero, linea)) throw EQuz("No se ha podido abrir el fichero:\r\n" + fichero);
  AsignaCabeceraTexto(fichero, AnalizaCabeceraTexto(linea), tabla);
}

void AsignaCabeceraTexto(const std::string& fichero, tCabeceraTexto&& cabecera, tTablaRAM& tabla) {
  AsignaIdentidadTexto(fichero, tabla);
  tabla.Campos = std::move(cabecera.Campos);
  tabla.CamposClave = std::move(cabecera.CamposClave);
}

void LeeCabeceraTexto(const std::string& fichero, std::unique_ptr<tTablaRAM>& tabla) {
  if (!tabla)
    tabla =
        std::make_unique<tTablaRAM>(NombreBase(fichero), fichero, "", bdTexto, /*cargarYa=*/false, /*leerBlobs=*/false);
  LeeCabeceraTexto(fichero, *tabla);
}

bool LeeTablaTexto(tTablaRAM& tabla) { return LeeTablaTexto(tabla, tabla.Fichero()); }

bool LeeTablaTexto(tTablaRAM& tabla, const std::string& fichero) {
  std::string contenido;
  if (!tk::LeeFicheroTexto(fichero, contenido)) return false;
  std::vector<tRegistroBD> registros = LeeRegistrosTexto(contenido, tabla.Campos);
  tabla.VaciaRegistros();
  tabla.Registros = std::move(registros);
  return true;
}

bool AnyadeRegistroTexto(const tTablaRAM& tabla, std::int32_t fila) {
  errno = 0;
  if (!tabla.RegistroValido(fila)) return false;
  if (!ExisteFicheroBD(tabla.Fichero())) {
    errno = ENOENT;
    return false;
  }
  try {
    const tRegistroBD& registro = tabla.Registros[fila];
    std::vector<std::string> celdas(tabla.Campos.size());
    for (std::size_t f = 0; f < tabla.Campos.size(); ++f) {
      const tDefCampoBD& campo = tabla.Campos[f];
      if (campo.Ordinal < 0) continue;
      if (static_cast<std::size_t>(campo.Ordinal) >= celdas.size()) celdas.resize(campo.Ordinal + 1);
      celdas[campo.Ordinal] = ValorATextoTab(registro.Celdas[f], campo.TipoCampo, campo.Escapado);
    }
    std::string contenido;
    if (!tk::LeeFicheroTexto(tabla.Fichero(), contenido)) return false;
    // The file is written back without the signature a reader skips.
    contenido.erase(0, BytesFirmaUTF8(contenido));
    // A last line without its line end would be joined to the new one.
    if (!contenido.empty() && contenido.back() != '\n' && contenido.back() != '\r') contenido += "\r\n";
    contenido += UneConTabs(celdas);
    contenido += "\r\n";
    return tk::EscribeFicheroSeguro(tabla.Fichero(), contenido);
  } catch (const std::exception&) {
    errno = 0;  // a value that does not convert
    return false;
  }
}

std::int32_t ModificaRegistroTexto(const tTablaRAM& tabla, std::int32_t fila, const std::vector<std::string>& nombres,
                                   const tVariantQuzList& valores) {
  if (!tabla.RegistroValido(fila)) return -1;
  return ModificaRegistroTexto(tabla, fila, nombres, valores, ClaveRegistroTexto(tabla, fila));
}

std::int32_t ModificaRegistroTexto(const tTablaRAM& tabla, std::int32_t, const std::vector<std::string>& nombres,
                                   const tVariantQuzList& valores, const tIDtxtReg& localizador) {
  const std::string& fichero = tabla.Fichero();
  errno = 0;
  if (nombres.size() != valores.Valores.size()) return -1;
  if (!ExisteFicheroBD(fichero)) {
    errno = ENOENT;
    return -1;
  }
  std::vector<std::string> lineas = LeeLineasFichero(fichero);
  const std::int32_t linea = BuscaLineaTexto(lineas, localizador);
  if (linea < 0) {
    errno = 0;
    return -1;
  }
  std::vector<std::string> celdas = DivideEnTabs(lineas[linea]);
  if (celdas.size() < tabla.Campos.size()) celdas.resize(tabla.Campos.size());
  for (std::size_t i = 0; i < nombres.size(); ++i) {
    const std::int32_t f = tabla.IndiceCampo(nombres[i], true);
    if (f < 0) throw EQuz("No se encuentra el campo " + tk::Mayusculas(nombres[i]) + ".");
    const tDefCampoBD& campo = tabla.Campos[f];
    if (campo.Ordinal < 0) continue;
    if (static_cast<std::size_t>(campo.Ordinal) >= celdas.size()) celdas.resize(campo.Ordinal + 1);
    celdas[campo.Ordinal] = ValorATextoTab(valores.Valores[i], campo.TipoCampo, campo.Escapado);
  }
  lineas[linea] = UneConTabs(celdas);
  errno = 0;
  if (!GuardaLineasFichero(fichero, lineas)) return -1;
  return linea - 1;
}

bool BorraRegistroTexto(const tTablaRAM& tabla, std::int32_t fila) {
  const std::string& fichero = tabla.Fichero();
  errno = 0;
  if (!tabla.RegistroValido(fila)) return false;
  if (!ExisteFicheroBD(fichero)) {
    errno = ENOENT;
    return false;
  }
  std::vector<std::string> lineas = LeeLineasFichero(fichero);
  const std::int32_t linea = BuscaLineaTexto(lineas, ClaveRegistroTexto(tabla, fila));
  if (linea < 0) {
    errno = 0;
    return false;
  }
  lineas.erase(lineas.begin() + linea);
  return GuardaLineasFichero(fichero, lineas);
}

tIDtxtReg ClaveRegistroTexto(const tTablaRAM& tabla, std::int32_t fila) {
  tIDtxtReg localizador;
  localizador.Linea = fila;
  if (!tabla.RegistroValido(fila)) return localizador;
  for (const std::int32_t k : tabla.CamposClave) {
    const tDefCampoBD& campo = tabla.Campos[k];
    tVariantQuz valor = tabla.Registros[fila].Celdas[k];
    // Rows read from a file hold date-times and times as dates; the line is parsed by the
    // field's own type.
    if (valor.Tipo != campo.TipoCampo && campo.TipoCampo != vtqNull && campo.TipoCampo != vtqBlob)
      valor.CambiaTipo(campo.TipoCampo);
    localizador.OrdinalesClave.push_back(campo.Ordinal);
    localizador.ValoresClave.push_back(std::move(valor));
    localizador.EscapadosClave.push_back(campo.Escapado);
  }
  return localizador;
}

std::int32_t BuscaLineaTexto(const std::vector<std::string>& lineas, const tIDtxtReg& localizador) {
  const auto n = static_cast<std::int32_t>(lineas.size());
  if (n < 2) return -1;
  // Row k is on line k + 1: line 0 is the header. With rows of one key, the row's own line
  // is tried first.
  auto r = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{localizador.Linea} + 1, 1, n - 1));
  std::int32_t s = r + 1;
  while (r >= 1 || s < n) {
    if (r >= 1 && LineaCoincideClave(lineas[r], localizador)) return r;
    if (s < n && LineaCoincideClave(lineas[s], localizador)) return s;
    --r;
    ++s;
  }
  return -1;
}

bool LineaCoincideClave(std::string_view linea, const tIDtxtReg& localizador) {
  if (localizador.OrdinalesClave.empty()) return true;
  const std::vector<std::string> celdas = DivideEnTabs(linea);
  for (std::size_t i = 0; i < localizador.OrdinalesClave.size() && i < localizador.ValoresClave.size(); ++i) {
    const std::int32_t p = localizador.OrdinalesClave[i];
    if (p < 0 || static_cast<std::size_t>(p) >= celdas.size()) return false;
    const tVariantQuz& clave = localizador.ValoresClave[i];
    const bool esTexto = clave.Tipo == vtqStr || clave.Tipo == vtqMemo;
    const bool escapado = i < localizador.EscapadosClave.size() && localizador.EscapadosClave[i];
    tVariantQuz buscado = clave;
    tVariantQuz celda;
    if (esTexto) {
      // The cell as the reader takes it; an unescaped one holds the text as the writer left it.
      celda = TextoAVariant(TextoDeCelda(celdas[p], escapado), clave.Tipo);
      if (!escapado) buscado.Texto = LimpiaTexto(clave.Texto, /*recortar=*/false, /*unBlanco=*/false);
    } else {
      celda = TextoAVariant(celdas[p], clave.Tipo);
    }
    if (!celda.Igual(buscado)) return false;
  }
  return true;
}

std::string ValorATextoTab(const tVariantQuz& valor, bool escapado) {
  if (valor.Nulo) return "";
  switch (valor.Tipo) {
    case vtqBool: return valor.Entero != 0 ? "1" : "0";
    case vtqInt: return std::to_string(valor.Entero);
    case vtqStr:
    case vtqMemo:
      return escapado ? CodificaTextoTab(valor.Texto, false)
                      : LimpiaTexto(valor.Texto, /*recortar=*/false, /*unBlanco=*/false);
    case vtqReal: return RealATextoTab(valor.Doble, "0.##########");
    case vtqCurr: return RealATextoTab(valor.Doble, "0.00");
    // Fixed separators, whatever the locale, so any reader parses them back.
    case vtqDateTime: return tk::FormateaFechaHora(valor.Doble, "yyyy/mm/dd hh:nn:ss", '/', ':');
    case vtqDate: return tk::FormateaFechaHora(valor.Doble, "yyyy/mm/dd", '/', ':');
    case vtqTime: return tk::FormateaFechaHora(valor.Doble, "hh:nn:ss", '/', ':');
    default: return "";
  }
}

std::string ValorATextoTab(const tVariantQuz& valor, tVarTypeQuz tipo, bool escapado) {
  if (tipo == vtqNull || tipo == vtqBlob || valor.Nulo) return "";
  if (valor.Tipo == tipo) return ValorATextoTab(valor, escapado);
  tVariantQuz convertido = valor;
  convertido.CambiaTipo(tipo);
  return ValorATextoTab(convertido, escapado);
}

std::string RealATextoTab(double numero, std::string_view formato) {
  return tk::FormateaRealSep(numero, formato, ',', '.');
}

std::string LimpiaTexto(std::string_view texto, bool recortar, bool unBlanco) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    // A lone CR goes too: the reader takes it for a line end.
    r += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  }
  if (recortar) r = tk::Recorta(r);
  if (unBlanco) {
    std::string u;
    u.reserve(r.size());
    for (const char c : r)
      if (c != ' ' || u.empty() || u.back() != ' ') u += c;
    r = std::move(u);
  }
  return r;
}

std::string CodificaTextoTab(std::string_view texto, bool recortar) {
  const std::string origen = recortar ? tk::Recorta(texto) : std::string(texto);
  std::string r;
  r.reserve(origen.size());
  for (const char c : origen) {
    switch (c) {
      case '\\': r += "\\\\"; break;
      case '\t': r += "\\t"; break;
      case '\r': r += "\\c"; break;
      case '\n': r += "\\l"; break;
      default:
        if (static_cast<unsigned char>(c) >= 32) r += c;
        break;
    }
  }
  return r;
}

std::string DecodificaTextoTab(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (c != '\\' || i + 1 == texto.size()) {
      r += c;
      continue;
    }
    switch (texto[i + 1]) {
      case '\\': r += '\\'; break;
      case 't': r += '\t'; break;
      case 'c': r += '\r'; break;
      case 'l': r += '\n'; break;
      default: r += c; continue;
    }
    ++i;
  }
  return r;
}

}  // namespace bd
