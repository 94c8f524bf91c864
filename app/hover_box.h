#pragma once
// TCajaHint: the box of hover texts over the main window's wheel. Light yellow, framed and
// transparent to the mouse; it opens just above the pointer, centred on it, sized to its text.

#include <QLabel>
#include <QPoint>
#include <string>

class TCajaHint : public QLabel {
 public:
  explicit TCajaHint(QWidget* padre);

  // Shows the text (CR LF between its lines) above `punto`, in the parent's pixels.
  void MuestraSobre(const std::string& texto, QPoint punto);
};
