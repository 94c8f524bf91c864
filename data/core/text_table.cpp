#include "data/core/text_table.h"

#include <algorithm>
#include <fstream>

#include "data/core/errors.h"
#include "toolkit/core/files.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/text_utils.h"

namespace bd {

namespace {

// The lines of a text; CR LF, LF and a lone CR each end a line, and a final line end
// makes no extra line.
std::vector<std::string_view> DivideLineasTabla(std::string_view texto) {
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
std::vector<std::string_view> DivideCeldas(std::string_view linea) {
  std::vector<std::string_view> celdas;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t tab = linea.find('\t', inicio);
    if (tab == std::string_view::npos) {
      if (inicio < linea.size() || celdas.empty()) celdas.push_back(linea.substr(inicio));
      return celdas;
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

tVariantQuz CeldaDeTexto(std::string_view texto, const tDefCampoBD& campo) {
  if (campo.TipoCampo == vtqNull || campo.TipoCampo == vtqBlob) return CeldaVacia(campo.TipoCampo);
  tVariantQuz v = campo.Escapado && campo.TipoCampo == vtqStr
                      ? TextoAVariant(DecodificaTextoTab(texto), vtqStr)
                      : TextoAVariant(texto, campo.TipoCampo);
  // Cells are held as the date kind of the platform's variants: the time of day stays in
  // the value.
  if (v.Tipo == vtqDateTime || v.Tipo == vtqTime) v.Tipo = vtqDate;
  return v;
}

// "chartlist" for "/datos/chartlist.txt".
std::string NombreBase(const std::string& fichero) { return tk::QuitaExtension(tk::NombreFichero(fichero)); }

// Line 1 of the file, without its line end; false when the file cannot be opened.
bool LeePrimeraLinea(const std::string& fichero, std::string& linea) {
  std::ifstream f(fichero, std::ios::binary);
  if (!f) return false;
  linea.clear();
  std::getline(f, linea, '\n');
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
  tCabeceraTexto cabecera;
  std::vector<std::string> nombresClave;
  std::int32_t ordinal = 0;
  for (const std::string& celda : tk::DivideTexto(lineaCabecera, "\t", true, true)) {
    bool esClave = false;
    tDefCampoBD campo = CampoDeCelda(celda, ordinal++, esClave);
    if (esClave) nombresClave.push_back(campo.NombreCampo);
    auto pos = cabecera.Campos.begin();
    while (pos != cabecera.Campos.end() && tk::ComparaColacionSinCaso(pos->NombreCampo, campo.NombreCampo) <= 0)
      ++pos;
    cabecera.Campos.insert(pos, std::move(campo));
  }
  for (const std::string& nombre : nombresClave) {
    for (std::size_t i = 0; i < cabecera.Campos.size(); ++i) {
      if (tk::ComparaColacionSinCaso(cabecera.Campos[i].NombreCampo, nombre) != 0) continue;
      const auto indice = static_cast<std::int32_t>(i);
      if (std::find(cabecera.CamposClave.begin(), cabecera.CamposClave.end(), indice) == cabecera.CamposClave.end())
        cabecera.CamposClave.push_back(indice);
      break;
    }
  }
  return cabecera;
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
  for (std::size_t l = 1; l < lineas.size(); ++l) {
    tRegistroBD registro;
    registro.Celdas.reserve(numCampos);
    for (const tDefCampoBD& campo : campos) registro.Celdas.push_back(CeldaVacia(campo.TipoCampo));
    const std::vector<std::string_view> celdas = DivideCeldas(lineas[l]);
    for (std::size_t p = 0; p < numCampos && p < celdas.size(); ++p) {
      const std::int32_t f = campoEnPosicion[p];
      if (f >= 0) registro.Celdas[f] = CeldaDeTexto(celdas[p], campos[f]);
    }
    registros.push_back(std::move(registro));
  }
  return registros;
}

void EstructuraTexto(const std::string& fichero, tTablaRAM& tabla) {
  if (!ExisteFicheroBD(fichero)) tk::ErrorFatal("No se puede conectar a la base de datos", "Error");
  LeeCabeceraTexto(fichero, tabla);
}

void LeeCabeceraTexto(const std::string& fichero, tTablaRAM& tabla) {
  tabla.AsignaFichero(fichero);
  tabla.NombreTabla = NombreBase(fichero);
  tabla.Contrasenya.clear();
  tabla.TipoConexion = bdTexto;
  std::string linea;
  if (!LeePrimeraLinea(fichero, linea)) throw EQuz("No se ha podido abrir el fichero:\r\n" + fichero);
  tCabeceraTexto cabecera = AnalizaCabeceraTexto(linea);
  tabla.Campos = std::move(cabecera.Campos);
  tabla.CamposClave = std::move(cabecera.CamposClave);
}

void LeeCabeceraTexto(const std::string& fichero, std::unique_ptr<tTablaRAM>& tabla) {
  if (!tabla) tabla = std::make_unique<tTablaRAM>(NombreBase(fichero), fichero, "", bdTexto, false, false);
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
      default:
        r += c;
        continue;
    }
    ++i;
  }
  return r;
}

}  // namespace bd
