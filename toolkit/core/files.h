#pragma once
// Files, folders and system information: the per-user, temporary and system folders
// (XDG), parts of paths, listing with "*"/"?" masks, file dates, copying, comparing and
// deleting files, whole-file reads and safe rewrites, and the system locale. Paths use "/"
// and returned folders end in "/". Nothing here throws.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// Folders.
// $XDG_CONFIG_HOME (an absolute path), else CarpetaPerfil + ".config/"; empty when no home
// is known.
std::string CarpetaDatosAplicacion();
// $XDG_DATA_HOME (an absolute path), else CarpetaPerfil + ".local/share/"; empty when no home
// is known.
std::string CarpetaDatosLocales();
// The temporary folder ($TMPDIR when it exists, else /tmp) with "/".
std::string CarpetaTemporal();
std::string CarpetaTempUsuario();
// $HOME, else CarpetaCuenta, with "/"; empty when unknown.
std::string CarpetaPerfil();
// The account's home in the user database, with "/"; empty when it has none.
std::string CarpetaCuenta();
// Tests give the account a home of theirs ("": none); nullopt restores the user database.
void FijaCarpetaCuenta(std::optional<std::string> carpeta);
// "/": Linux has no system folder or drive of its own.
std::string CarpetaSistema();
std::string UnidadSistema();
// The folder n levels above: the trailing "/" dropped and the text cut after its last "/",
// n times (n <= 1 once). Empty when no "/" is left.
std::string CarpetaSuperior(std::string_view ruta, int n);
// "%USERPROFILE%" and "%HOMEPATH%" -> CarpetaPerfil, "%SYSTEMROOT%" -> CarpetaSistema,
// "%SYSTEMDRIVE%" -> UnidadSistema (any case, in that order); then each "//" becomes "/".
std::string ExpandeVariables(std::string_view texto);

// Parts of paths.
// Up to and including the last "/"; empty when there is none.
std::string RutaFichero(std::string_view ruta);
// After the last `separador`; the whole text when there is none.
std::string NombreFichero(std::string_view ruta, char separador = '/');
// After the last "." of the whole text (empty when none); "." in front when conPunto (also
// before an empty extension), upper-cased when mayusculas.
std::string ExtensionFichero(std::string_view nombre, bool conPunto, bool mayusculas);
// Before the last "." of the whole text, folders included ("/d/datos.old/carta" ->
// "/d/datos"); unchanged when there is none.
std::string QuitaExtension(std::string_view nombre);

// Masks: "*" any run of characters, "?" exactly one character, every other character
// itself ("[" and "]" too), letters compared ignoring ASCII case. "*.*" matches every name.
bool CoincideMascara(std::string_view nombre, std::string_view mascara);

// Names of the regular files matching the file part of `mascara` in its folder (the
// current folder when it has none), sorted by ComparaCadenasSinCaso. Empty on any error.
std::vector<std::string> ListaFicheros(std::string_view mascara);
// The same, each name preceded by RutaFichero(mascara).
std::vector<std::string> ListaFicherosRuta(std::string_view mascara);

// Last-write local date-time of a file; kSinFecha (-999999) when it does not exist.
double FechaFichero(const std::string& fichero);
// Deletes a file (never a folder); true when no file is left at that path.
bool BorraFichero(const std::string& fichero);
// Whether a name is that of the temporary file a safe rewrite or a copy writes beside its
// target before the rename: "." + the target's name + ".tmp" + decimal digits.
bool EsNombreTemporal(std::string_view nombre);
// Deletes from `carpeta` what writes killed before their rename left: files named as
// EsNombreTemporal says, regular (a link is not followed), owned by this user and last
// written before `antesDe`. The number deleted; 0 for an empty or unreadable folder.
int BorraTemporalesAbandonados(const std::string& carpeta, std::chrono::system_clock::time_point antesDe);
// Run by root in a folder of another user (su without "-", sudo -E in the user's home): the
// file or folder open on `fd`, made in `carpeta`, is given the folder's owner and group, so
// that the user can go on using it. Nothing for other users or in a folder of root's. Safe
// rewrites, copies and CreaCarpetas do it for what they make.
void HeredaPropietario(int fd, const std::string& carpeta);
// Makes the folder and its missing parents, each made one taking the owner of the folder it
// is made in (HeredaPropietario). 0 when it is a folder afterwards, else the errno why not
// (ENOTDIR when a file stands in the way).
int CreaCarpetas(const std::string& carpeta);
// The file a symbolic link names, followed link by link (a relative target read from the
// link's folder); any other path unchanged. Empty for a loop of links.
std::string DestinoEnlace(const std::string& ruta);
// Whether `ruta` is a symbolic link whose target (DestinoEnlace) does not exist.
bool EnlaceRoto(const std::string& ruta);
// Copies origen to destino with its last-write date and permissions, creating destino's
// folders. False when origen is missing, when noSobrescribir and destino exists, when both
// name the same file, when an existing destino is read-only, or when the copy fails. The
// copy is written beside destino and renamed over it, so a failure leaves destino as it was,
// and the reason in errno (EACCES, ENOSPC, ENOTDIR for a file where a folder goes, ...).
bool CopiaFichero(const std::string& origen, const std::string& destino, bool noSobrescribir);
// True at once for the same name; else both files are read and compared byte by byte
// (false when either cannot be read or the sizes differ). With responsiva, pending events
// are processed every 500 blocks of 2048 bytes.
bool FicherosIguales(const std::string& a, const std::string& b, bool responsiva);

// Whole-file text. LeeFicheroTexto is false when the file cannot be read.
bool LeeFicheroTexto(const std::string& ruta, std::string& contenido);
// False for a file without write permission (any user's write bit counts; root too): the
// rule a rename over the file would otherwise bypass.
bool FicheroSoloLectura(const std::string& ruta);
// Replaces the file's content through a temporary file in its folder renamed over it
// (a symbolic link is followed and its target rewritten, never replaced; a link to a missing
// file makes that file when its folder exists). An existing file keeps its
// permissions; a read-only one is refused. The folder must exist. The temporary file is
// flushed to the disk before the rename and the folder after it; a failed flush is a
// failed write (after a failed folder flush the new content is in place, but not safe).
// A failure leaves the reason in errno (ENOSPC on a full disk, EACCES for a read-only file).
bool EscribeFicheroSeguro(const std::string& ruta, std::string_view contenido);

// The flush of every safe rewrite and copy: 0, or -1 with errno set, as fsync(2). Tests set
// one that fails; an empty function restores fsync. A folder whose file system cannot
// flush folders (EINVAL, ENOTSUP) counts as flushed.
using SincronizaDisco = std::function<int(int fd)>;
void FijaSincronizaDisco(SincronizaDisco sincroniza);

// Opening with the desktop's program: the window layer registers the opener (paths and
// URLs as given); without one both return false. When nothing opens it, a warning box says so
// and shows the address or the path, to copy. `modo` is kept for callers and ignored.
using AbridorDocumentos = std::function<bool(const std::string& documentoOUrl)>;
void RegistraAbridorDocumentos(AbridorDocumentos abridor);
bool AbreDocumento(const std::string& documento, int modo = 0);
bool AbreURL(const std::string& direccion);

// There is no registry: always empty.
std::string LeeRegistro(const std::string& raiz, const std::string& clave, const std::string& nombre);

// Locale of the system from LC_ALL, else LC_MESSAGES, else LANG ("es_ES.UTF-8@euro");
// C and POSIX give nothing.
enum class TInfoLocale {
  IdiomaIngles,  // "Spanish"
  IdiomaNativo,  // "español"
  PaisIngles,    // "Spain"
  PaisNativo,    // "España"
  CodigoIdioma,  // ISO 639: "es"
  CodigoPais,    // ISO 3166: "ES"
};
// At most 18 characters; empty when the locale gives nothing.
std::string InfoLocale(TInfoLocale tipo);
// English name of the system language ("Spanish"); empty when unknown.
std::string IdiomaSistema();
// Two-letter country code of the user's locale ("ES"); the language's main country when the
// locale names none; empty when unknown.
std::string PaisUsuario();

}  // namespace tk
