#pragma once
// The painted progress bar: a light grey frame, a green-to-yellow gradient for the done part
// and a centred text by mode.

#include <QString>
#include <QWidget>

namespace tk {

enum class TProgressbarTextMode { tmNone, tmValue, tmPercent, tmValueAndPercent, tmCustom };

class TProgressBarQuz : public QWidget {
 public:
  static constexpr int kAnchoDefecto = 200;
  static constexpr int kAltoDefecto = 20;

  explicit TProgressBarQuz(QWidget* parent = nullptr);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  TProgressbarTextMode TextMode() const { return FTextMode; }
  const QString& Caption() const { return FCaption; }

  // Max := Min + 1 when Min >= Max (Min is at most INT_MAX - 1 so that Max exists); the
  // position is brought into [Min, Max].
  void setMin(int valor);
  // Min := Max - 1 when Min >= Max (Max is at least INT_MIN + 1); the position follows.
  void setMax(int valor);
  // Brought into [Min, Max].
  void setPosition(int valor);
  void setTextMode(TProgressbarTextMode modo);
  void setCaption(const QString& caption);

  // (Position - Min + 1) / (Max - Min + 1).
  double Fraccion() const;
  // The text the bar shows in its mode; p = round(fraction x 100).
  QString Texto() const;
  // Width of the done part inside the 1-pixel border, rounded.
  int AnchoRelleno() const;

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  int FMin = 0;
  int FMax = 100;
  int FPosition = 50;
  TProgressbarTextMode FTextMode = TProgressbarTextMode::tmPercent;
  QString FCaption;
};

}  // namespace tk
