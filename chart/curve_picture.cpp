/*
 * Draws a curve, with an optional second one over it, on a chart that never reaches the screen,
 * and writes it to one PNG or SVG file per request. The chart is filled and laid out once, then
 * every request renders that same chart at the same size. A Qt application is started only if the
 * process has none, and Qt's lesser messages are held back meanwhile. The first file that fails
 * ends the work with an exception; those written before it stay.
 */
#include "chart/curve_picture.h"

#include <QApplication>
#include <QPixmap>
#include <QSvgGenerator>
#include <cstdio>
#include <memory>

#include "chart/curve_chart.h"
#include "core/errors.h"

namespace tscsim {

namespace {

// The Qt application of the drawing, when the program has none of its own.
std::unique_ptr<QApplication> StartApplication() {
  if (QCoreApplication::instance()) return nullptr;
  const bool display =
      !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
  // The platform is chosen when QApplication is constructed, so this must come first; a value
  // already set by the user wins.
  if (!display && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // QApplication keeps references to argc and argv, so they must outlive this function.
  static int argc = 1;
  static char name[] = "tscsim-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

bool SaveSvg(TCurveChart& chart, const QString& fileName) {
  QSvgGenerator generator;
  generator.setFileName(fileName);
  generator.setSize(QSize(PictureWidth, PictureHeight));
  generator.setViewBox(QRect(0, 0, PictureWidth, PictureHeight));
  generator.setTitle("tscsim");
  QCPPainter painter;
  if (!painter.begin(&generator)) return false;
  chart.toPainter(&painter, PictureWidth, PictureHeight);
  return painter.end();
}

// Keeps Qt's notes about the platform (no runtime folder, no display) off the
// program's standard error while it draws; real errors still pass.
class TQuietQtNotes {
 public:
  // Installing a handler returns the one it replaces, which the destructor puts back; a copy would
  // put it back twice.
  TQuietQtNotes() : previous_(qInstallMessageHandler(Handle)) {}
  ~TQuietQtNotes() { qInstallMessageHandler(previous_); }
  TQuietQtNotes(const TQuietQtNotes&) = delete;
  TQuietQtNotes& operator=(const TQuietQtNotes&) = delete;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
      std::fputs(qPrintable(qFormatLogMessage(type, context, text) + '\n'), stderr);
    }
  }
  QtMessageHandler previous_;
};

}  // namespace

void DrawCurvePictures(const std::vector<TCurvePoint>& points,
                       const std::vector<TCurvePoint>& overlay, char decimalSeparator,
                       const std::vector<TPictureRequest>& requests) {
  if (requests.empty()) return;
  // Declared before the application and the chart, so it is destroyed after them and also covers
  // their messages on closing. The chart, a widget, likewise needs the application to outlive it.
  const TQuietQtNotes quiet;
  const std::unique_ptr<QApplication> application = StartApplication();
  TCurveChart chart;
  // Shown without a screen, so that the chart lays itself out for its size
  // as it does in the window.
  chart.setAttribute(Qt::WA_DontShowOnScreen);
  chart.resize(PictureWidth, PictureHeight);
  chart.show();
  QCoreApplication::processEvents();
  chart.SetNumberSeparators(decimalSeparator, ",");
  for (const TCurvePoint& point : points) chart.AddCurvePoint(point.Temperature, point.Current);
  if (!overlay.empty()) {
    // These points bypass AddCurvePoint and so do not widen the axes: the ranges come from the
    // first curve alone.
    QCPGraph* line = chart.addGraph(chart.xAxis, chart.yAxis);
    line->setPen(QPen(Qt::blue, 1));
    for (const TCurvePoint& point : overlay) line->addData(point.Temperature, point.Current);
  }
  // The replots queued so far would wait for the event loop, which does not run again here; this
  // one sets the ranges from the points before anything is saved.
  chart.replot(QCustomPlot::rpImmediateRefresh);

  for (const TPictureRequest& request : requests) {
    const QString fileName = QString::fromStdString(request.FileName);
    const bool saved = request.Format == TPictureFormat::Png
                           ? chart.toPixmap(PictureWidth, PictureHeight).save(fileName, "PNG")
                           : SaveSvg(chart, fileName);
    if (!saved) throw Exception(request.FileName + ": the picture could not be written");
  }
}

}  // namespace tscsim
