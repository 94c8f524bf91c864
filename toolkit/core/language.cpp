/*
 * Keeps the program's language state in file-level variables: the captions for common buttons and
 * dialogs, taken from one column of a four-language table, the code of the applied language, and
 * the listeners told of a change. PonTextosIdioma turns a code into a column, falling back to the
 * system language and then Spanish, and passes the yes/no/confirm captions to
 * FijaCaptionsPregunta. AplicaIdioma picks a .po file from the program's languages folder, loads
 * the program's catalogue for that code, makes it active, sets matching captions and the current
 * code, and only then calls the listeners. ReiniciaIdioma returns everything to Spanish with no
 * catalogue and no listeners.
 */
#include "toolkit/core/language.h"

#include <exception>
#include <map>
#include <memory>
#include <utility>

#include "toolkit/core/files.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/po_catalog.h"
#include "toolkit/core/program.h"
#include "toolkit/core/text_utils.h"

namespace tk {
namespace {

// Columns of the caption table.
enum Columna { kEspanol = 0, kCatalan = 1, kFrances = 2, kIngles = 3 };

// One caption: the CaptionsIdioma field it fills and its text in each language, indexed by
// Columna.
struct FilaCaption {
  std::string CaptionsIdioma::*campo;
  const char* texto[4];
};

const FilaCaption kTablaCaptions[] = {
    {&CaptionsIdioma::cortar, {"Cortar", "Retalla", "Couper", "Cut"}},
    {&CaptionsIdioma::copiar, {"Copiar", "Copia", "Copier", "Copy"}},
    {&CaptionsIdioma::pegar, {"Pegar", "Enganxa", "Coller", "Paste"}},
    {&CaptionsIdioma::borrar, {"Borrar", "Esborra", "Effacer", "Clear"}},
    {&CaptionsIdioma::si, {"&Sí", "&Sí", "&Oui", "&Yes"}},
    {&CaptionsIdioma::no, {"&No", "&No", "&Non", "&No"}},
    {&CaptionsIdioma::guardar, {"Guardar", "Desa", "Enregistrer", "Save"}},
    {&CaptionsIdioma::guardarAcel, {"&Guardar", "&Desa", "&Enregistrer", "&Save"}},
    {&CaptionsIdioma::noGuardar, {"No guardar", "No els desis", "N'enregistrer pas", "Don't Save"}},
    {&CaptionsIdioma::noGuardarAcel, {"&No guardar", "&No els desis", "&N'enregistrer pas", "&Don't Save"}},
    {&CaptionsIdioma::aceptar, {"Aceptar", "D'acord", "D'accord", "OK"}},
    {&CaptionsIdioma::pausa, {"Pausa", "Pausa", "Pause", "Pause"}},
    {&CaptionsIdioma::reanudar, {"Reanudar", "Continua", "Continuer", "Resume"}},
    {&CaptionsIdioma::cancelar, {"Cancelar", "Cancel·la", "Annuler", "Cancel"}},
    {&CaptionsIdioma::confirmar, {"Confirmar", "Confirma", "Confirmation", "Confirmation"}},
    {&CaptionsIdioma::seguroCancelar,
     {"¿Seguro que quieres cancelar?", "Segur que voleu cancel·lar?", "Êtes-vous certain de vouloir annuler?",
      "Are you sure you want to cancel?"}},
    {&CaptionsIdioma::imprimir, {"Imprimir", "Imprimir", "Imprimer", "Print"}},
    {&CaptionsIdioma::errorWord,
     {"No se ha podido generar el archivo: ", "No s'ha pogut generar l'arxiu: ", "Le fichier n'a pas pu être généré",
      "The file could not be generated"}},
    {&CaptionsIdioma::yaExiste, {"ya existe", "ja existeix", "existe déjà", "already exists"}},
    {&CaptionsIdioma::deseaReemplazar,
     {"¿Desea reemplazarlo?", "Voleu reemplaçar-lo?", "Voulez-vous le remplacer?", "Do you want to replace it?"}},
    {&CaptionsIdioma::exportarPDF, {"Exportar como PDF", "Exporta com a PDF", "Exporter vers PDF", "Export to PDF"}},
    {&CaptionsIdioma::exportarTexto,
     {"Exportar como fichero de texto", "Exporta com a arxiu de text", "Exporter vers fichier texte",
      "Export to text file"}},
    {&CaptionsIdioma::exportarWord,
     {"Exportar como fichero de Word", "Exporta com a arxiu de Word", "Exporter vers fichier Word",
      "Export to Word file"}},
    {&CaptionsIdioma::primeraPagina, {"Primera página", "Primera pàgina", "Première page", "First page"}},
    {&CaptionsIdioma::ultimaPagina, {"Última página", "Última pàgina", "Dernière page", "Last page"}},
    {&CaptionsIdioma::paginaAnterior, {"Página anterior", "Pàgina anterior", "Page précédente", "Previous page"}},
    {&CaptionsIdioma::paginaSiguiente, {"Página siguiente", "Pàgina següent", "Page suivante", "Next page"}},
    {&CaptionsIdioma::imprimirPaginaActual,
     {"Imprimir página actual", "Imprimeix pàgina actual", "Imprimer la page actuelle", "Print current page"}},
    {&CaptionsIdioma::imprimirTodo, {"Imprimir todo", "Imprimeix tot", "Tout imprimer", "Print all"}},
    {&CaptionsIdioma::aumentarZoom, {"Aumentar zoom", "Augmenta zoom", "Zoomer", "Zoom in"}},
    {&CaptionsIdioma::disminuirZoom, {"Disminuir zoom", "Disminueix zoom", "Zoom arrière", "Zoom out"}},
};

CaptionsIdioma CaptionsDeColumna(Columna columna) {
  CaptionsIdioma c;
  // Each row writes its field with the column's text; with kFrances, cortar becomes "Couper" and
  // aceptar "D'accord". A field with no row keeps its default value.
  for (const FilaCaption& fila : kTablaCaptions) c.*fila.campo = fila.texto[columna];
  return c;
}

// Spanish captions are in force from static initialization, before InicializaIdioma or any other
// call.
CaptionsIdioma captions = CaptionsDeColumna(kEspanol);
Columna columnaCaptions = kEspanol;
std::string idiomaActual;
// Handles start at 1 and only go up, so a removed listener's handle is never given to another.
int ultimoAviso = 0;
std::map<int, AvisoCambioIdioma> avisos;

// The program's catalogue for a language in the folder: the file named
// "<program>.<idioma>.po", matched ignoring case and accents. Null when there is none or it
// does not load.
std::shared_ptr<const CatalogoPo> CargaCatalogoPrograma(const std::string& carpeta, const std::string& idioma) {
  const std::string buscado = NombrePrograma() + "." + idioma + ".po";
  for (const std::string& ruta : ListaFicherosPo(carpeta)) {
    if (!TextosIguales(NombreFichero(ruta), buscado, kOpcSinCaso | kOpcSinAcentos)) continue;
    auto catalogo = std::make_shared<CatalogoPo>();
    // The first file that matches decides: when it fails to load the result is null, without
    // trying any later match.
    if (!catalogo->CargaFichero(ruta)) return nullptr;
    return catalogo;
  }
  return nullptr;
}

void AvisaCambio() {
  // A copy: a listener may register or remove listeners.
  const std::map<int, AvisoCambioIdioma> lista = avisos;
  // Working on the copy means a listener registered during this round is first called on the next
  // change, and one removed during it is still called now.
  for (const auto& [handle, aviso] : lista) {
    try {
      aviso(idiomaActual);
    } catch (...) {
      // A window that fails to re-label must not stop the others; the language is applied.
    }
  }
}

}  // namespace

const CaptionsIdioma& Captions() { return captions; }

const std::string& IdiomaActual() { return idiomaActual; }

// With no catalogue applied, the lowercase code of the captions column is given, e.g. "ca" after
// PonTextosIdioma("CA").
std::string IdiomaMostrado() {
  if (!idiomaActual.empty()) return idiomaActual;
  static const char* const kCodigos[] = {"es", "ca", "fr", "en"};
  return kCodigos[columnaCaptions];
}

// Only uppercase two-letter codes are accepted; "SP" is taken as another spelling of Spanish.
bool IdiomaValido(std::string_view codigo) {
  return codigo == "ES" || codigo == "SP" || codigo == "CA" || codigo == "FR" || codigo == "EN";
}

void PonTextosIdioma(std::string_view codigo) {
  std::string c = Mayusculas(codigo);
  // Example: "de" becomes "DE", which is not valid, so the first two letters of the system
  // language are tried, and "ES" when those are not valid either.
  if (!IdiomaValido(c)) {
    c = Mayusculas(Izquierda(IdiomaSistema(), 2));
    if (!IdiomaValido(c)) c = "ES";
  }
  // After validation only "EN" is left to reach the English column.
  Columna columna = kIngles;
  if (c == "ES" || c == "SP") {
    columna = kEspanol;
  } else if (c == "CA") {
    columna = kCatalan;
  } else if (c == "FR") {
    columna = kFrances;
  }
  captions = CaptionsDeColumna(columna);
  columnaCaptions = columna;
  CaptionsPregunta pregunta;
  pregunta.si = captions.si;
  pregunta.no = captions.no;
  pregunta.confirmar = captions.confirmar;
  FijaCaptionsPregunta(pregunta);
}

bool AplicaIdioma(std::string_view codigo) {
  if (LongitudTexto(codigo) < 2) return false;
  try {
    const std::string carpeta = CarpetaIdiomas();
    const std::string dos = Minusculas(Izquierda(codigo, 2));
    std::string eleccion;
    // The first matching name of the sorted listing wins; the base of the name is not looked at.
    for (const std::string& ruta : ListaFicherosPo(carpeta)) {
      // For "prog.fr.po" the name without ".po" is "prog.fr", whose extension gives "fr"; a name
      // with no inner dot yields an empty language and is skipped.
      const std::string idioma =
          ExtensionFichero(QuitaExtension(NombreFichero(ruta)), /*conPunto=*/false, /*mayusculas=*/false);
      if (idioma.empty()) continue;
      // An exact match keeps the caller's spelling of the code, for instance "fr-CA" when
      // "prog.fr-CA.po" is listed.
      if (TextosIguales(idioma, codigo, kOpcSinCaso | kOpcSinAcentos)) {
        eleccion = std::string(codigo);
        break;
      }
      // Otherwise the first two letters decide: for "fr-CA" with only "prog.fr.po" present, the
      // choice becomes "fr".
      if (Minusculas(Izquierda(idioma, 2)) == dos) {
        eleccion = dos;
        break;
      }
    }
    // Each false return before this point leaves catalogue, captions, current code and listeners
    // untouched.
    if (eleccion.empty()) return false;
    std::shared_ptr<const CatalogoPo> catalogo = CargaCatalogoPrograma(carpeta, eleccion);
    if (!catalogo) return false;
    FijaCatalogoActivo(std::move(catalogo));
    // A regional code such as "fr-CA" takes the captions of its language, so captions and
    // catalogue never name two languages.
    PonTextosIdioma(IdiomaValido(Mayusculas(eleccion)) ? eleccion : Izquierda(eleccion, 2));
    idiomaActual = eleccion;
  } catch (const std::exception&) {
    return false;
  }
  AvisaCambio();
  return true;
}

std::string CarpetaIdiomas() { return CarpetaPrograma() + "languages/"; }

std::vector<std::string> ListaFicherosPo(const std::string& carpeta) {
  std::string mascara = carpeta;
  // The separator is added only when missing; an empty folder gives the mask "*.po" alone.
  if (!mascara.empty() && mascara.back() != '/') mascara += '/';
  return ListaFicherosRuta(mascara + "*.po");
}

std::string IdiomaSistemaCorto() { return Izquierda(IdiomaSistema(), 5); }

int RegistraAvisoCambioIdioma(AvisoCambioIdioma aviso) {
  // Listeners are stored by handle, so AvisaCambio calls them in registration order.
  avisos.emplace(++ultimoAviso, std::move(aviso));
  return ultimoAviso;
}

void QuitaAvisoCambioIdioma(int handle) { avisos.erase(handle); }

// An unrecognised system language falls through PonTextosIdioma's own fallbacks to Spanish.
void InicializaIdioma() { PonTextosIdioma(Izquierda(IdiomaSistema(), 2)); }

// Drops the applied code and catalogue, so IdiomaMostrado gives "es" again, and forgets every
// listener without calling them.
void ReiniciaIdioma() {
  PonTextosIdioma("ES");
  idiomaActual.clear();
  FijaCatalogoActivo(nullptr);
  avisos.clear();
}

}  // namespace tk
