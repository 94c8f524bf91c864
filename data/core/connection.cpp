/*
 * Routes database work to the Access, SQLite or text storage by the connection's type. ConectaBD
 * fills a tConexionBD and sets its Conectada flag from the storage's answer; disconnecting,
 * running statements and opening queries read that same record, so it is connected first. A
 * tTablaBD cursor forwards each read to its tConsultaSQL, or returns the caller's default when it
 * has none.
 */
#include "data/core/connection.h"

#include <filesystem>

#include "data/core/access_storage.h"
#include "data/core/errors.h"
#include "data/core/sqlite_storage.h"
#include "data/core/text_table.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/text_utils.h"

namespace bd {

namespace {

const char* const kTipoDesconocido = "Tipo de base de datos desconocido";

bool EsSQL(tTipoConexion tipo) { return tipo == bdAccess || tipo == bdSQLite; }

// Only the first six characters are compared, case-blind, so a statement with leading blanks is
// not taken as a SELECT.
bool EmpiezaPorSelect(std::string_view sentencia) { return tk::Mayusculas(sentencia.substr(0, 6)) == "SELECT"; }

// Every cierre of the text is one of a doubled pair.
bool CierresDoblados(std::string_view texto, char cierre) {
  // With ']' as cierre: "a]]b" passes, "a]b" fails, and "a]]]" fails because its last ']' has no
  // partner.
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != cierre) continue;
    if (i + 1 >= texto.size() || texto[i + 1] != cierre) return false;
    ++i;
  }
  return true;
}

}  // namespace

bool ExisteFicheroBD(const std::string& fichero) {
  // The error_code form makes a missing or unreachable path give false instead of throwing.
  std::error_code ec;
  return !fichero.empty() && std::filesystem::is_regular_file(fichero, ec);
}

const tConexionBD& ConexionBDNoAbierta() {
  // One default-built connection, made on the first call and shared by every caller that needs a
  // reference but has none open.
  static const tConexionBD conexion;
  return conexion;
}

bool ConectaBD(tConexionBD& conexion, tTipoConexion tipo, const std::string& fichero, const std::string& contrasenya,
               bool crear) {
  // Every field is set before any check, so a failed call leaves Conectada false and no message
  // from an earlier attempt.
  conexion.TipoConexion = tipo;
  conexion.Fichero = fichero;
  conexion.Contrasenya = contrasenya;
  conexion.Conectada = false;
  conexion.MensajeError.clear();
  // Without crear a missing file fails here, before any storage is touched, so Access shows no
  // error box in that case.
  if (!crear && !ExisteFicheroBD(fichero)) return false;
  switch (tipo) {
    case bdAccess:
      if (crear) tk::MsgAtencion("Se pide crear una BD Access si no existe, pero esto no es posible", "Aviso");
      conexion.Conectada = ConectaAccess(fichero, contrasenya);
      break;
    case bdSQLite:
      conexion.Conectada = ConectaSQLite(conexion.ConexionSQLite, fichero, contrasenya, crear, conexion.MensajeError);
      break;
    case bdTexto: conexion.Conectada = ConectaTexto(conexion.ConexionTXT, fichero); break;
    default: break;
  }
  return conexion.Conectada;
}

void DesconectaBD(tConexionBD& conexion) {
  // The SQLite handle is released for every type; only text connections have a separate close.
  if (!conexion.Conectada) return;
  if (conexion.TipoConexion == bdTexto) DesconectaTexto(conexion.ConexionTXT);
  conexion.ConexionSQLite.reset();
  conexion.Conectada = false;
}

int EjecutaSQLBDMsg(tConexionBD& conexion, const std::string& sentencia, std::string& mensaje) {
  mensaje.clear();
  // A SELECT is counted, not run; only Access counts.
  if (EmpiezaPorSelect(sentencia))
    return conexion.TipoConexion == bdAccess ? CuentaRegistrosAccess(conexion, sentencia) : 0;
  switch (conexion.TipoConexion) {
    case bdAccess: return EjecutaSQLAccess(conexion, sentencia, mensaje);
    case bdSQLite:
      if (!conexion.ConexionSQLite) {
        mensaje = "No se puede conectar con la base de datos";
        return 0;
      }
      return EjecutaSQLSQLite(*conexion.ConexionSQLite, sentencia, mensaje);
    // Unlike an unknown type, bdNinguna leaves the message empty; text connections reach the
    // default and get kTipoDesconocido.
    case bdNinguna: return 0;
    default: mensaje = kTipoDesconocido; return 0;
  }
}

int EjecutaSQLBD(tConexionBD& conexion, const std::string& sentencia) {
  std::string mensaje;
  return EjecutaSQLBDMsg(conexion, sentencia, mensaje);
}

tTablaBD::tTablaBD(tTipoConexion tipo) : TipoConexion(tipo) {}

tConsultaSQL* tTablaBD::Consulta(bool texto) const {
  // The value getters pass true, so reading a value from a text cursor throws EQuz; GetEOF and
  // Siguiente pass false and just see no query. The pointer is null for SQL types whose query was
  // never opened.
  if (texto && TipoConexion == bdTexto) throw EQuz("TablaBD: función no soportada para fichero de texto.");
  return EsSQL(TipoConexion) ? ConsultaSQL.get() : nullptr;
}

bool tTablaBD::GetEOF() const {
  const tConsultaSQL* c = Consulta(false);
  // No query counts as the end, so a loop over a text cursor or one shut by Cierra stops at once.
  return c == nullptr || c->Fin();
}

void tTablaBD::Siguiente() {
  if (tConsultaSQL* c = Consulta(false)) c->Siguiente();
}

void tTablaBD::Cierra() { ConsultaSQL.reset(); }

std::string tTablaBD::ValorStrMax(std::string_view campo, const std::string& defecto, int maximo) const {
  const tConsultaSQL* c = Consulta(true);
  return c ? c->ValorStrMax(campo, defecto, maximo) : defecto;
}

std::string tTablaBD::ValorStr(std::string_view campo, const std::string& defecto) const {
  return ValorStrMax(campo, defecto, 0);
}

std::int32_t tTablaBD::ValorInt(std::string_view campo, std::int32_t defecto) const {
  const tConsultaSQL* c = Consulta(true);
  return c ? c->ValorInt(campo, defecto) : defecto;
}

double tTablaBD::ValorReal(std::string_view campo, double defecto) const {
  const tConsultaSQL* c = Consulta(true);
  return c ? c->ValorReal(campo, defecto) : defecto;
}

double tTablaBD::ValorFechaHora(std::string_view campo, double defecto) const {
  const tConsultaSQL* c = Consulta(true);
  return c ? c->ValorFechaHora(campo, defecto) : defecto;
}

double tTablaBD::ValorFecha(std::string_view campo, double defecto) const {
  const tConsultaSQL* c = Consulta(true);
  return c ? c->ValorFecha(campo, defecto) : defecto;
}

double tTablaBD::ValorHora(std::string_view campo, double defecto) const {
  const tConsultaSQL* c = Consulta(true);
  return c ? c->ValorHora(campo, defecto) : defecto;
}

bool tTablaBD::ValorBool(std::string_view campo, bool defecto) const {
  const tConsultaSQL* c = Consulta(true);
  return c ? c->ValorBool(campo, defecto) : defecto;
}

bool tTablaBD::ValorStream(std::string_view campo, tBlobQuz& bytes) const {
  const tConsultaSQL* c = Consulta(true);
  return c ? c->ValorStream(campo, bytes) : false;
}

bool tTablaBD::AsignaValorStream(std::string_view campo, const tBlobQuz& bytes) {
  tConsultaSQL* c = Consulta(true);
  return c ? c->AsignaValorStream(campo, bytes) : false;
}

bool AbreConsultaBD(const tConexionBD& conexion, std::unique_ptr<tTablaBD>& cursor, const std::string& sentencia) {
  // The old cursor is replaced even when the open fails, and is then reset to null below.
  cursor = std::make_unique<tTablaBD>(conexion.TipoConexion);
  bool abierta = false;
  switch (conexion.TipoConexion) {
    case bdSQLite:
      if (conexion.ConexionSQLite)
        abierta = AbreConsultaSQLite(*conexion.ConexionSQLite, cursor->ConsultaSQL, sentencia);
      break;
    // The text storage ignores the statement and the cursor gets no query, so it reports end of
    // data at once.
    case bdTexto: abierta = AbreConsultaTexto(conexion.Fichero); break;
    default: break;
  }
  if (!abierta) cursor.reset();
  return abierta;
}

std::string DelimitaIdentificador(std::string_view identificador, char apertura, char cierre) {
  if (identificador.empty()) throw EQuz("ERROR. Identificador vacío.");
  // An identifier already wrapped whose inner cierres are all doubled is kept; else it is wrapped
  // again: with brackets "[a]]b]" stays, while "[a]b]" becomes "[[a]]b]]]".
  if (identificador.size() >= 2 && identificador.front() == apertura && identificador.back() == cierre &&
      CierresDoblados(identificador.substr(1, identificador.size() - 2), cierre))
    return std::string(identificador);
  std::string r(1, apertura);
  for (const char c : identificador) {
    r += c;
    if (c == cierre) r += cierre;
  }
  r += cierre;
  return r;
}

std::string DelimitaIdentificadorBD(tTipoConexion tipo, std::string_view identificador) {
  if (tipo == bdSQLite) return DelimitaIdentificadorSQLite(identificador);
  return DelimitaIdentificador(identificador, '[', ']');
}

}  // namespace bd
