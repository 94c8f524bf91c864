#pragma once
// The interface language: the choice and loading of a translation catalogue, the current
// language and the built-in captions of the toolkit's own dialogs in Spanish, Catalan, French
// and English.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tk {

// The built-in captions, one slot per role; "&" marks a button's accelerator letter.
struct CaptionsIdioma {
  std::string cortar, copiar, pegar, borrar;  // image menu of the data-aware controls
  std::string si, no;                         // buttons of the question box
  std::string guardar, guardarAcel;           // recognised by the custom-button box
  std::string noGuardar, noGuardarAcel;
  std::string aceptar;                     // button of the message box
  std::string pausa, reanudar, cancelar;   // buttons of the progress window
  std::string confirmar;                   // default title of the question box
  std::string seguroCancelar;              // cancel question of the progress window
  std::string imprimir;                    // title of the print dialog
  std::string errorWord;                   // after "Word: " when the Word export fails
  std::string yaExiste, deseaReemplazar;   // overwrite question: after the file name, second line
  std::string exportarPDF, exportarTexto;  // export titles and preview hints
  std::string exportarWord;                // preview hints from here on
  std::string primeraPagina, ultimaPagina, paginaAnterior, paginaSiguiente;
  std::string imprimirPaginaActual, imprimirTodo;
  std::string aumentarZoom, disminuirZoom;
};

// The captions in force. Windows read them when they set up their texts.
const CaptionsIdioma& Captions();

// The code of the catalogue applied last (as asked, or its two letters in lower case);
// empty until a catalogue is applied.
const std::string& IdiomaActual();

// The language the interface shows: the current language, or while no catalogue was applied
// that of the built-in captions in force ("es", "ca", "fr" or "en").
std::string IdiomaMostrado();

// Code is exactly "ES", "SP", "CA", "FR" or "EN".
bool IdiomaValido(std::string_view codigo);

// Fills the captions for a code (upper-cased first); an invalid code gives the system
// language's captions, else the Spanish ones. Also sets the yes/no question captions.
void PonTextosIdioma(std::string_view codigo);

// Chooses the catalogue of CarpetaIdiomas() whose language part matches the code (whole,
// ignoring case and accents, else by its first two letters), loads the program's
// catalogue "<program>.<choice>.po" (name compared ignoring case) and makes it the one in
// force, with the matching captions and current language; then tells the registered
// listeners. False, with nothing changed, when no file matches or the catalogue cannot be
// loaded.
bool AplicaIdioma(std::string_view codigo);

// The program folder + "languages/".
std::string CarpetaIdiomas();
// Full paths of the "*.po" files of a folder, in the listing's sorted order.
std::vector<std::string> ListaFicherosPo(const std::string& carpeta);
// The first five characters of the English name of the system language ("Spani").
std::string IdiomaSistemaCorto();

// Listeners told after every successful AplicaIdioma, with the new current language, in
// the order registered; the window layer re-labels its windows here. Returns a handle for
// QuitaAvisoCambioIdioma.
using AvisoCambioIdioma = std::function<void(const std::string& idioma)>;
int RegistraAvisoCambioIdioma(AvisoCambioIdioma aviso);
void QuitaAvisoCambioIdioma(int handle);

// Start-up: the captions follow the system language. No file is read.
void InicializaIdioma();
// Back to the start state (tests): Spanish captions, no current language, no catalogue,
// no listeners.
void ReiniciaIdioma();

}  // namespace tk
