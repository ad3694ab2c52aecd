#pragma once

// The zoom of one long cell value of the details data grid: plain text with character or word wrap, or hex codes,
// with a zoom slider, a find bar and saving the raw value.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTimer;
class TZelvoEdit;

namespace ZoomDetailText {
// The editor lines of the plain display. A CR LF pair is one line end; with CharWrap a line also ends before every
// character number that is a multiple of W + 2.
QStringList PlainLines(const QString& Source, int W, bool CharWrap);
// Each character as at least two upper-case hex digits; with CharWrap a line feed before every character number
// that is a multiple of (W + 2) / 2.
QString SourceAsHex(const QString& Source, int W, bool CharWrap);
QString SizeText(const QString& Source);
// Slider position 1 to 9 as the font size 5 to 13.
int FontSizeOf(int Position);
} // namespace ZoomDetailText

class TfZoomDetail : public QWidget {
    Q_OBJECT

public:
    explicit TfZoomDetail(QWidget* Parent = nullptr);

    void SetSource(const QString& Value);
    virtual void SetData();
    QString GenSourceAsHex() const;
    // False when nothing was written (cancelled or failed).
    bool SaveLeft();
    // Characters per line: the editor's text width by its character width; at least 1.
    int LineWidth() const;
    void Search(bool Forwards);

    std::function<void(QObject* Sender, const QString&, int)> OnSubsResult;
    // The save dialog's answer; tests put their own in.
    std::function<QString()> AskFileName;

    bool fGoWrap = false, fGoWrapWord = false, fGoHex = false;
    bool fInit = true, Fwds = true;
    // Tab width of the editor (the user's setting); 0 keeps the editor's own.
    int TabStops = 0;
    // A width the tests set in place of the editor's own; 0 none.
    int ForcedLineWidth = 0;

    QPushButton *bClose = nullptr, *bWordWrap = nullptr, *bHex = nullptr, *bFind = nullptr;
    QPushButton *bCloseFind = nullptr, *bDown = nullptr, *bUp = nullptr;
    QSlider* TB = nullptr;
    QLabel* lSize = nullptr;
    TZelvoEdit* DataSQL = nullptr;
    QWidget* pFind = nullptr;
    QLineEdit* eFind = nullptr;
    QCheckBox *cbCasesensitive = nullptr, *cbWhole = nullptr;
    QTimer* SrchTimer = nullptr;

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Notify();
    void SetFindLook(bool NotFound);

    QString fSource;
    bool fSizeChanging = false;
};
