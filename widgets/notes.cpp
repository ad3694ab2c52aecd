#include "widgets/notes.h"

#include "core/base/usage_trace.h"
#include "core/project/process_events.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

QPointer<QWidget> GMainForm;
std::function<void(const QUrl&)> GLinkOpener;

QList<QPointer<QWidget>>& Bars() {
    static QList<QPointer<QWidget>> List;
    return List;
}

// Rect, in Owner's co-ordinates, moved down past each showing bar inside Owner that it would cover.
QRect BelowBars(const QWidget* Owner, QRect Rect) {
    QList<QRect> Areas;
    for (const QPointer<QWidget>& Bar : Bars())
        if (Bar && Bar->isVisible() && Owner->isAncestorOf(Bar))
            Areas.append(QRect(Bar->mapTo(Owner, QPoint(0, 0)), Bar->size()));
    std::sort(Areas.begin(), Areas.end(), [](const QRect& A, const QRect& B) { return A.top() < B.top(); });
    for (const QRect& Area : Areas)
        if (Area.intersects(Rect)) Rect.moveTop(Area.bottom() + 11);
    return Rect;
}

QList<QPointer<TClearPanel>>& Showing() {
    static QList<QPointer<TClearPanel>> List;
    return List;
}

// The fade-in's alphas: 245 div n for n = 5, 4, 3, 2.
constexpr int CFadeAlpha[] = {49, 61, 81, 122};
constexpr int CFaceAlpha = 245;

} // namespace

void SetNoteMainForm(QWidget* Form, QWidget* TopRow) {
    GMainForm = Form;
    KeepNotesBelow(TopRow);
}

void KeepNotesBelow(QWidget* Bar) {
    Bars().removeAll(QPointer<QWidget>());
    if (Bar && !Bars().contains(Bar)) Bars().append(Bar);
}

QWidget* NoteMainForm() {
    return GMainForm;
}

void SetNoteLinkOpener(std::function<void(const QUrl&)> Opener) {
    GLinkOpener = std::move(Opener);
}

QList<TClearPanel*> ShowingNotes() {
    QList<TClearPanel*> Out;
    for (const QPointer<TClearPanel>& Note : Showing())
        if (Note) Out.append(Note);
    return Out;
}

TClearPanel::TClearPanel(QWidget* Owner) : QWidget(Owner) {
    setObjectName(QStringLiteral("ClearPanel"));
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::PointingHandCursor);
}

TClearPanel::~TClearPanel() {
    Showing().removeAll(QPointer<TClearPanel>(this));
    Showing().removeAll(QPointer<TClearPanel>());
}

QFont TClearPanel::NoteFont() const {
    QFont F(QStringLiteral("Carlito"));
    F.setPointSize(9);
    return F;
}

void TClearPanel::SetMsg(const QString& Msg) {
    FMsg.clear();
    FClickRef.clear();
    FClickJump.clear();
    PostMsg.clear();
    const qsizetype Open = Msg.indexOf(QLatin1String("<a>"), 0, Qt::CaseInsensitive);
    if (Open < 0) {
        FMsg = QString(Msg).replace(QLatin1String("\\n"), QLatin1String("\n"));
        return;
    }
    FMsg = Msg.left(Open);
    const QString Rest = Msg.mid(Open + 3);
    const qsizetype Semi = Rest.indexOf(QLatin1Char(';'));
    if (Semi < 0) return;
    FClickRef = Rest.left(Semi);
    const QString Tail = Rest.mid(Semi + 1);
    const qsizetype Close = Tail.indexOf(QLatin1String("</a>"), 0, Qt::CaseInsensitive);
    if (Close < 0) {
        PostMsg = Tail.mid(3).trimmed();
        return;
    }
    FClickJump = Tail.left(Close);
    PostMsg = Tail.mid(Close + 4).trimmed();
}

QRect TClearPanel::TextArea() const {
    return rect().adjusted(13 + FPicture.width(), 15, -17, -17);
}

void TClearPanel::ResizeFromText() {
    QString Text = FMsg;
    if (!FClickJump.trimmed().isEmpty()) Text += QLatin1Char('\n') + FClickJump + QLatin1Char('\n') + PostMsg;
    const QFontMetrics Fm(NoteFont());
    const QRect Area = TextArea();
    const QRect Measured =
        Fm.boundingRect(QRect(0, 0, std::max(1, Area.width() - 10), 10000), Qt::TextWordWrap | Qt::AlignLeft, Text);
    if (Measured.height() + 35 > height()) resize(width(), Measured.height() + 35);
    if (Measured.width() > width()) resize(Measured.width(), height());
}

void TClearPanel::Layout(QRect& Text, QRect& Link, QRect& Post) const {
    const QFontMetrics Fm(NoteFont());
    const QRect Area = TextArea();
    const int Flags = Qt::TextWordWrap | Qt::AlignLeft;
    const QRect Inner = Area.adjusted(5, 0, -5, 0);
    const int TextH = Fm.boundingRect(Inner, Flags, FMsg).height();
    const int LinkH = FClickJump.isEmpty() ? 0 : Fm.boundingRect(Inner, Flags, FClickJump).height() + 5;
    const int PostH = PostMsg.isEmpty() ? 0 : Fm.boundingRect(Inner, Flags, PostMsg).height() + 5;
    int Y = Area.top() + std::max(0, (Area.height() - TextH - LinkH - PostH) / 2);
    Text = QRect(Inner.left(), Y, Inner.width(), TextH);
    Y += TextH;
    Link = LinkH ? QRect(Inner.left(), Y + 5, Fm.horizontalAdvance(FClickJump), LinkH - 5) : QRect();
    Y += LinkH;
    Post = PostH ? QRect(Inner.left(), Y + 5, Inner.width(), PostH - 5) : QRect();
}

void TClearPanel::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.setOpacity(FFaceAlpha / 255.0);
    QLinearGradient Grad(0, 0, 0, height());
    Grad.setColorAt(0, FStartColor);
    Grad.setColorAt(1, FEndColor);
    P.fillRect(rect(), Grad);
    P.setPen(FBorderColor);
    P.drawRect(rect().adjusted(0, 0, -1, -1));
    P.setOpacity(1);
    if (!FPicture.isNull()) P.drawPixmap(5, 15, FPicture);
    QRect Text, Link, Post;
    Layout(Text, Link, Post);
    QFont F = NoteFont();
    P.setFont(F);
    P.setPen(Qt::black);
    P.drawText(Text, Qt::TextWordWrap | Qt::AlignLeft, FMsg);
    if (!Link.isEmpty()) {
        F.setUnderline(true);
        P.setFont(F);
        P.drawText(Link, Qt::AlignLeft, FClickJump);
        FClickRefZone = Link;
        F.setUnderline(false);
        P.setFont(F);
    }
    if (!Post.isEmpty()) P.drawText(Post, Qt::TextWordWrap | Qt::AlignLeft, PostMsg);
}

void TClearPanel::mousePressEvent(QMouseEvent* Event) {
    if (!FClickRefZone.isEmpty() && FClickRefZone.contains(Event->position().toPoint())) {
        // Notes carry server and web texts: only web links are opened.
        const QUrl Target(FClickRef.trimmed());
        const QString Scheme = Target.scheme().toLower();
        if (Target.isValid() && (Scheme == QLatin1String("http") || Scheme == QLatin1String("https"))) {
            if (GLinkOpener)
                GLinkOpener(Target);
            else
                QDesktopServices::openUrl(Target);
        }
    }
    EndDisplay();
}

bool TClearPanel::Running() const {
    return ShowTimer && ShowTimer->isActive();
}

void TClearPanel::Start(int Pause) {
    if (!ShowTimer) {
        ShowTimer = new QTimer(this);
        ShowTimer->setSingleShot(true);
        connect(ShowTimer, &QTimer::timeout, this, &TClearPanel::EndDisplay);
    }
    ShowTimer->start(Pause);
    if (!FPainted) {
        // The face fades in over what it covers, one step per 30 ms.
        if (!FFadeTimer) {
            FFadeTimer = new QTimer(this);
            FFadeTimer->setInterval(30);
            connect(FFadeTimer, &QTimer::timeout, this, [this] {
                if (++FFadeStep >= int(std::size(CFadeAlpha))) {
                    FFadeTimer->stop();
                    FFaceAlpha = CFaceAlpha;
                    FPainted = true;
                } else {
                    FFaceAlpha = CFadeAlpha[FFadeStep];
                }
                update();
            });
        }
        FFadeStep = 0;
        FFaceAlpha = CFadeAlpha[0];
        FFadeTimer->start();
    }
}

void TClearPanel::EndDisplay() {
    if (ShowTimer) ShowTimer->stop();
    if (FFadeTimer) FFadeTimer->stop();
    hide();
    FPainted = false;
    Showing().removeAll(QPointer<TClearPanel>(this));
}

void TClearPanel::SetKind(TNoteKind Kind) {
    struct TFace {
        QColor Start, End, Border;
    };
    static const TFace Faces[] = {{{205, 243, 206}, {69, 179, 17}, {20, 92, 22}},
                                  {{219, 235, 253}, {97, 172, 228}, {29, 92, 149}},
                                  {{255, 243, 208}, {242, 176, 45}, {138, 94, 0}},
                                  {{255, 218, 218}, {222, 72, 72}, {128, 20, 20}}};
    FKind = Kind;
    const TFace& F = Faces[int(Kind)];
    FStartColor = F.Start;
    FEndColor = F.End;
    FBorderColor = F.Border;
    update();
}

void AddNotePanel(QWidget* Owner, const QString& Msg, const QRect& Rect, const QPixmap& Image, int PauseMs, bool,
                  TNoteKind Kind) {
    AddTrace(4117);
    if (Msg.isEmpty() || QuietMode() || !Owner) return;
    int Offset = 0;
    const QList<QPointer<TClearPanel>> Notes = Showing();
    for (const QPointer<TClearPanel>& Note : Notes) {
        if (!Note) continue;
        if (Note->Running())
            Offset += Note->height() + 10;
        else
            Note->EndDisplay();
    }
    Showing().removeAll(QPointer<TClearPanel>());
    auto* Note = new TClearPanel(Owner);
    Showing().append(Note);
    Note->setGeometry(Rect.left(), Rect.top() + Offset, Rect.width(), Rect.height());
    Note->SetKind(Kind);
    Note->SetMsg(Msg);
    Note->SetPicture(Image);
    Note->ResizeFromText();
    Note->show();
    Note->raise();
    Note->Start(PauseMs);
}

void ShowNoteMsg(QWidget* Control, const QString& Msg, const QPixmap& Image, int PauseMs, bool Flag, TNoteKind Kind) {
    AddTrace(4118);
    if (Msg.isEmpty()) return;
    QWidget* Owner = Control ? Control : NoteMainForm();
    if (!Owner) return;
    // The top-right buttons, the find box and the counters stay free to click while its notes show.
    AddNotePanel(Owner, Msg, BelowBars(Owner, QRect(Owner->width() - 360, 10, 350, 50)), Image, PauseMs, Flag, Kind);
}

void ShowNoteAtControl(QWidget* Edit, const QString& Msg, bool Flag, const QPixmap& Image, TNoteKind Kind) {
    AddTrace(4119);
    if (Msg.isEmpty()) return;
    QWidget* Main = NoteMainForm();
    if (!Edit || !Main) {
        ShowNoteMsg(nullptr, Msg, Image, 8000, Flag, Kind);
        return;
    }
    int Left = Edit->x(), Top = Edit->y() + Edit->geometry().bottom() + 1;
    if (Main->width() < Left + 350) Left = Main->width() - 360;
    if (Main->height() < Top + 100) Top = Main->height() - 110;
    AddNotePanel(Main, Msg, QRect(Left, Top, 350, 50), Image, 8000, Flag, Kind);
}
