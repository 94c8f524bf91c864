#include "document/word_model.h"

#include "document/doc.h"
#include "document/doc_error.h"
#include "toolkit/core/dates.h"
#include "toolkit/core/messages.h"
#include "toolkit/core/numbers.h"
#include "toolkit/core/process_format.h"
#include "toolkit/core/text_utils.h"

namespace doc {
namespace {

// Cursor to the coordinates that are not negative; nothing when both are.
void ColocaCursor(tDoc& Doc, float X, float Y) {
  if (X < 0 && Y < 0) return;
  Doc.MoveTo(X >= 0 ? X : Doc.GetPosX(), Y >= 0 ? Y : Doc.GetPosY());
}

std::string Numero(int n, std::string_view formato) {
  if (formato == "00" || formato == "000" || formato == "0000") {
    return tk::EnteroConCeros(n, static_cast<int>(formato.size()));
  }
  return std::to_string(n);
}

}  // namespace

void tVDocParagraph::WriteToDoc(tDoc& Doc) const {
  ColocaCursor(Doc, X, Y);
  Doc.MoveDown(SpaceBefore);
  Doc.PrintSettings.Alignment = Alignment;
  Doc.PrintSettings.LineSpacing = LineSpacing;
  Doc.SetLeftIndent(LeftIndent);
  Doc.SetRightIndent(RightIndent);
  Doc.ResetPosX();
  // The layout merges the runs in place; the model stays as it was. The paragraph ends with
  // its line break, so the next item starts below its last line.
  tTextMultiFormat runs = Runs;
  Doc.WriteRunsLn(runs);
  Doc.MoveDown(SpaceAfter);
}

void tVDocImage::WriteToDoc(tDoc& Doc) const {
  ColocaCursor(Doc, X, Y);
  Doc.AddImage(Picture, Width, Height);
}

tVDocItem& tVDocItemList::GetItem(int N) const {
  if (N < 0 || N >= Count()) {
    throw ErrorDoc("Índice fuera de rango (" + std::to_string(N) + ") en tVDocItemList." + "GetItem");
  }
  return *Items[static_cast<std::size_t>(N)];
}

std::string ValorCampo(std::string_view Etiqueta, const tValoresCampo& Valores) {
  const std::size_t dosPuntos = Etiqueta.find(':');
  const std::string nombre = tk::Minusculas(Etiqueta.substr(0, dosPuntos));
  const std::string_view formato = dosPuntos == std::string_view::npos ? "" : Etiqueta.substr(dosPuntos + 1);
  const tk::TFormatoProceso& f = tk::FormatoProceso();
  if (nombre == "fecha") return tk::FechaATexto(Valores.Momento, std::string(1, f.separadorFecha));
  if (nombre == "hora") return tk::HoraATexto(Valores.Momento, std::string(1, f.separadorHora));
  if (nombre == "pag") return Numero(Valores.Pagina, formato);
  if (nombre == "pags") return Numero(Valores.Paginas, formato);
  if (nombre == "pagsecc") return Numero(Valores.PaginasSeccion, formato);
  if (nombre == "ultpagsecc") return Numero(Valores.UltimaPaginaSeccion, formato);
  return {};
}

bool ExportToWord(const tVDocModel&, const std::string&) {
  // The export drives Word through its "Word.Application" automation object, a Windows
  // component; starting it is the first step and fails here.
  tk::MsgInfo(
      "Error al generar el doc: no se puede iniciar Microsoft Word (\"Word.Application\"), "
      "que solo existe en Windows",
      "Info");
  return false;
}

}  // namespace doc
