/*
 * Shows short-lived notes over a form, preferably where they cover no control. ShowNoteMsg and
 * ShowNoteAtControl choose an owner and a wanted rectangle for AddNotePanel, which builds a
 * TClearPanel, sizes it to its text, places it, lists it in Showing and starts it. From then on
 * the panel's own timers fade it in, move it from under the pointer and end it. Placement rests on
 * TakenAreas, which gathers the occupied rectangles, and FreePlace, which searches between them.
 * The shared lists hold QPointers, so entries of destroyed widgets read as null.
 */
#include "widgets/notes.h"

#include "core/base/usage_trace.h"
#include "core/project/process_events.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTabBar>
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

// Something the user clicks or types in, as a whole.
bool IsControl(const QWidget* W) {
    // Item views are tested first because they are scroll areas too. A view does not count as one
    // control, since AddRows reports its rows and leaves the empty part below them free; a header
    // does count.
    if (qobject_cast<const QAbstractItemView*>(W)) return qobject_cast<const QHeaderView*>(W) != nullptr;
    // Other scroll areas, such as text edits, count whole. A QScrollArea is just a container, so
    // its contents are examined instead.
    if (qobject_cast<const QAbstractScrollArea*>(W)) return !qobject_cast<const QScrollArea*>(W);
    return qobject_cast<const QAbstractButton*>(W) || qobject_cast<const QLineEdit*>(W) ||
           qobject_cast<const QComboBox*>(W) || qobject_cast<const QAbstractSpinBox*>(W) ||
           qobject_cast<const QAbstractSlider*>(W) || qobject_cast<const QTabBar*>(W);
}

// The rows an item view shows, each the viewport's width: the place of its check boxes and cards.
void AddRows(const QWidget* Owner, const QAbstractItemView* View, const QRect& Clip, QList<QRect>& Out) {
    const QWidget* Port = View->viewport();
    const QPoint At = Port->mapTo(Owner, QPoint(0, 0));
    for (int Y = 0; Y < Port->height();) {
        const QRect Cell = View->visualRect(View->indexAt(QPoint(1, Y)));
        // Below the last row indexAt finds nothing and the rectangle is empty. The second test
        // ends the loop when a cell would not take Y further down.
        if (Cell.isEmpty() || Cell.bottom() < Y) break;
        const QRect Row = QRect(At.x(), At.y() + Cell.top(), Port->width(), Cell.height()) & Clip;
        if (!Row.isEmpty()) Out.append(Row);
        Y = Cell.bottom() + 1;
    }
}

// The parts of Owner (in its co-ordinates) where a control shows below W; notes are none.
void AddControls(const QWidget* Owner, const QWidget* W, const QRect& Clip, QList<QRect>& Out) {
    for (const QObject* O : W->children()) {
        const auto* C = qobject_cast<const QWidget*>(O);
        if (!C || C->isWindow() || !C->isVisible() || qobject_cast<const TClearPanel*>(C)) continue;
        // Clipping to the visible part of the parent keeps children that are scrolled out of sight
        // from blocking space.
        const QRect R = QRect(C->mapTo(Owner, QPoint(0, 0)), C->size()) & Clip;
        if (R.isEmpty()) continue;
        const auto* View = qobject_cast<const QAbstractItemView*>(C);
        // A childless widget that takes focus by clicking also counts, which catches custom
        // controls that IsControl does not know.
        const bool Leaf = C->findChildren<const QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
        if (IsControl(C) || (!View && Leaf && (C->focusPolicy() & Qt::ClickFocus))) {
            Out.append(R);
            continue;
        }
        if (View) AddRows(Owner, View, R, Out);
        AddControls(Owner, C, R, Out);
    }
}

// What a note keeps clear of in Owner, each area widened by its margin: the controls (4), the bars it stays below
// and the other notes showing (10).
QList<QRect> TakenAreas(const QWidget* Owner, const TClearPanel* Self, bool WithControls);

// The first place of Want's size inside Owner at Want's height or below that meets no taken area: in Want's column
// if any, else nearest it; an empty rect when there is none.
QRect FreePlace(const QWidget* Owner, const QRect& Want, const QList<QRect>& Taken) {
    const int W = Want.width(), H = Want.height();
    // The candidate heights are the wanted one and the row just below each area that ends lower.
    // With a wanted top of 10 and an area covering 0 to 39, they are 10 and 40.
    QList<int> Ys{Want.top()};
    for (const QRect& R : Taken)
        if (R.bottom() + 1 > Want.top()) Ys.append(R.bottom() + 1);
    std::sort(Ys.begin(), Ys.end());
    Ys.erase(std::unique(Ys.begin(), Ys.end()), Ys.end());
    // The first pass tries just the wanted column at each height, so a note would rather move far
    // down than sideways. The second pass allows other columns.
    for (const bool InColumn : {true, false})
        for (const int Y : Ys) {
            // The heights are sorted, so once one does not fit, the later ones do not either.
            if (Y + H > Owner->height()) break;
            QList<QRect> Band;
            for (const QRect& R : Taken)
                if (R.top() < Y + H && R.bottom() >= Y) Band.append(R);
            QList<int> Xs{Want.left()};
            // Besides the wanted column, a place can lie flush against the left or right side of
            // an area in this band. The sort below puts the smallest sideways move first.
            if (!InColumn)
                for (const QRect& R : Band)
                    Xs << R.left() - W << R.right() + 1;
            std::sort(Xs.begin(), Xs.end(),
                      [&](int A, int B) { return std::abs(A - Want.left()) < std::abs(B - Want.left()); });
            for (const int X : Xs) {
                if (X < 0 || X + W > Owner->width()) continue;
                const QRect Place(X, Y, W, H);
                if (std::none_of(Band.begin(), Band.end(), [&](const QRect& R) { return R.intersects(Place); }))
                    return Place;
            }
        }
    return {};
}

QList<QPointer<TClearPanel>>& Showing() {
    static QList<QPointer<TClearPanel>> List;
    return List;
}

QList<QRect> TakenAreas(const QWidget* Owner, const TClearPanel* Self, bool WithControls) {
    QList<QRect> Taken;
    if (WithControls) {
        AddControls(Owner, Owner, Owner->rect(), Taken);
        // Runs before bars and notes are added, so the margin of 4 goes to the controls alone.
        for (QRect& R : Taken)
            R.adjust(-4, -4, 4, 4);
    }
    const auto Widened = [&](const QWidget* W) {
        Taken.append(QRect(W->mapTo(Owner, QPoint(0, 0)), W->size()).adjusted(-10, -10, 10, 10));
    };
    for (const QPointer<QWidget>& Bar : Bars())
        if (Bar && Bar->isVisible() && Owner->isAncestorOf(Bar)) Widened(Bar);
    // Notes of the same window count even under another parent. mapTo needs an ancestor, so their
    // positions go through global co-ordinates.
    for (const QPointer<TClearPanel>& Note : Showing())
        if (Note && Note != Self && Note->isVisible() && Note->window() == Owner->window())
            Taken.append(
                QRect(Owner->mapFromGlobal(Note->mapToGlobal(QPoint(0, 0))), Note->size()).adjusted(-10, -10, 10, 10));
    return Taken;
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
    // Drops bars destroyed since the last call; a bar already listed is not added twice.
    Bars().removeAll(QPointer<QWidget>());
    if (Bar && !Bars().contains(Bar)) Bars().append(Bar);
}

QWidget* NoteMainForm() {
    return GMainForm;
}

// An empty function brings back the default, the desktop's own link handling.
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
    // The face is painted slightly see-through, so Qt must not fill the background first.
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

// Splits a message of the form text, <a>, reference, semicolon, link caption, </a>, closing text.
// "Saved<a>REF;Open it</a> now" gives the text "Saved", the reference "REF", the caption "Open it"
// and the closing text "now". Old parts are cleared first, so a message without a link leaves none
// behind.
void TClearPanel::SetMsg(const QString& Msg) {
    FMsg.clear();
    FClickRef.clear();
    FClickJump.clear();
    PostMsg.clear();
    const qsizetype Open = Msg.indexOf(QLatin1String("<a>"), 0, Qt::CaseInsensitive);
    if (Open < 0) {
        // Turns a backslash followed by the letter n into a real line break. This applies to
        // messages without a link tag.
        FMsg = QString(Msg).replace(QLatin1String("\\n"), QLatin1String("\n"));
        return;
    }
    FMsg = Msg.left(Open);
    const QString Rest = Msg.mid(Open + 3);
    const qsizetype Semi = Rest.indexOf(QLatin1Char(';'));
    // Without a semicolon there is no telling reference from caption, so only the text before the
    // tag is kept.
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
    // The margins take 32 pixels of the height: a note of 350 by 50 without a picture leaves 320
    // by 18 for text.
    return rect().adjusted(13 + FPicture.width(), 15, -17, -17);
}

// Only ever enlarges the note. It needs the message and the picture set beforehand, because the
// picture's width narrows the text area. The text is measured 10 pixels narrower than that area,
// matching the 5-pixel insets in Layout; if the two differed, lines would wrap differently when
// painted.
void TClearPanel::ResizeFromText() {
    QString Text = FMsg;
    if (!FClickJump.trimmed().isEmpty()) Text += QLatin1Char('\n') + FClickJump + QLatin1Char('\n') + PostMsg;
    const QFontMetrics Fm(NoteFont());
    const QRect Area = TextArea();
    const QRect Measured =
        Fm.boundingRect(QRect(0, 0, std::max(1, Area.width() - 10), 10000), Qt::TextWordWrap | Qt::AlignLeft, Text);
    // The 35 covers the 32 pixels of vertical margin and 3 to spare. Text 60 high makes a note of
    // 95.
    if (Measured.height() + 35 > height()) resize(width(), Measured.height() + 35);
    if (Measured.width() > width()) resize(Measured.width(), height());
}

void TClearPanel::Layout(QRect& Text, QRect& Link, QRect& Post) const {
    const QFontMetrics Fm(NoteFont());
    const QRect Area = TextArea();
    const int Flags = Qt::TextWordWrap | Qt::AlignLeft;
    const QRect Inner = Area.adjusted(5, 0, -5, 0);
    const int TextH = Fm.boundingRect(Inner, Flags, FMsg).height();
    // The link and closing heights include the gap of 5 above them, which is taken off again when
    // their rectangles are made.
    const int LinkH = FClickJump.isEmpty() ? 0 : Fm.boundingRect(Inner, Flags, FClickJump).height() + 5;
    const int PostH = PostMsg.isEmpty() ? 0 : Fm.boundingRect(Inner, Flags, PostMsg).height() + 5;
    // Centres the block vertically; text taller than the area starts at its top instead of above
    // it.
    int Y = Area.top() + std::max(0, (Area.height() - TextH - LinkH - PostH) / 2);
    Text = QRect(Inner.left(), Y, Inner.width(), TextH);
    Y += TextH;
    // Only as wide as the caption, because this rectangle later decides which clicks hit the link.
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
    // Only the face and border are see-through; picture and text are drawn at full strength.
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
        // Kept for mousePressEvent, so the link reacts to clicks once it has been painted.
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
    // A press anywhere on the note closes it, whether or not it hit the link.
    EndDisplay();
}

bool TClearPanel::Running() const {
    return ShowTimer && ShowTimer->isActive();
}

void TClearPanel::Start(int Pause) {
    // The timers are made once as children of the note. Calling Start again restarts the countdown
    // with the new pause.
    if (!ShowTimer) {
        ShowTimer = new QTimer(this);
        ShowTimer->setSingleShot(true);
        connect(ShowTimer, &QTimer::timeout, this, &TClearPanel::EndDisplay);
    }
    ShowTimer->start(Pause);
    if (!FPointerTimer) {
        FPointerTimer = new QTimer(this);
        FPointerTimer->setInterval(100);
        connect(FPointerTimer, &QTimer::timeout, this, &TClearPanel::FollowPointer);
    }
    FPointerTimer->start();
    // What the call that showed it changes next (a list it refreshes) is looked at once that is done.
    QTimer::singleShot(0, this, &TClearPanel::FollowPointer);
    if (!FPainted) {
        // The face fades in over what it covers, one step per 30 ms.
        if (!FFadeTimer) {
            FFadeTimer = new QTimer(this);
            FFadeTimer->setInterval(30);
            connect(FFadeTimer, &QTimer::timeout, this, [this] {
                // Starting at 49, the ticks set 61, 81 and 122; the fourth, after about 120 ms,
                // sets the final 245 and stops the timer.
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

// Hides the note without deleting it, so its own timer and mouse handlers can call this while they
// run. Clearing FPainted makes a later Start fade in again.
void TClearPanel::EndDisplay() {
    if (ShowTimer) ShowTimer->stop();
    if (FFadeTimer) FFadeTimer->stop();
    if (FPointerTimer) FPointerTimer->stop();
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
    // The kind's ordinal is the index, so the table must keep the order of TNoteKind.
    const TFace& F = Faces[int(Kind)];
    FStartColor = F.Start;
    FEndColor = F.End;
    FBorderColor = F.Border;
    update();
}

void TClearPanel::Place(const QRect& Want) {
    QWidget* Owner = parentWidget();
    // Space without a control first; failing that, clear of the other notes, stepping aside on the pointer.
    QRect At = FreePlace(Owner, Want, TakenAreas(Owner, this, true));
    if (At.isEmpty()) At = FreePlace(Owner, Want, TakenAreas(Owner, this, false));
    // The wanted place is kept beside the one found, so that FollowPointer can search again from
    // the original wish.
    FWant = Want;
    // With no free place at all the note goes where it was wanted, even over something else.
    FHome = At.isEmpty() ? Want : At;
    FAside = false;
    setGeometry(FHome);
}

void TClearPanel::FollowPointer() {
    QWidget* Owner = parentWidget();
    if (!Owner || !isVisible()) return;
    const QPoint P = Owner->mapFromGlobal(QCursor::pos());
    // While the pointer stays over the home place the note remains aside; returning now would make
    // it jump back and forth.
    if (FAside && FHome.contains(P)) return;
    QList<QRect> Controls;
    AddControls(Owner, Owner, Owner->rect(), Controls);
    if (!FHome.contains(P)) {
        if (FAside) move(FHome.topLeft());
        FAside = false;
        // Controls shown after it came (a list refreshed, a tab changed): free space, when there is some, takes it.
        if (std::any_of(Controls.begin(), Controls.end(), [&](const QRect& R) { return R.intersects(FHome); }))
            if (const QRect Free = FreePlace(Owner, FWant, TakenAreas(Owner, this, true)); !Free.isEmpty()) {
                FHome = Free;
                setGeometry(FHome);
            }
        return;
    }
    // Over a part of the note that covers no control the note stays put, so that it can be read
    // and clicked.
    if (std::none_of(Controls.begin(), Controls.end(), [&](const QRect& R) { return R.contains(P); })) return;
    // Aside: a place clear of its own, else the next one up or down; never where the pointer is.
    QList<QRect> Taken = TakenAreas(Owner, this, true);
    // Its own home counts as taken here, or the search could return the place it has to leave.
    Taken.append(FHome.adjusted(-10, -10, 10, 10));
    QRect Aside = FreePlace(Owner, QRect(FHome.left(), 0, width(), height()), Taken);
    if (Aside.isEmpty()) {
        // With a home top of 20, a height of 50 and an owner 100 high, moving down would end at
        // 129 and moving up would start at -40, so the note goes sideways: left if its width and
        // 10 more fit there, else right.
        Aside = FHome.translated(0, height() + 10);
        if (Aside.bottom() >= Owner->height()) Aside = FHome.translated(0, -height() - 10);
        if (Aside.top() < 0) Aside = FHome.translated(FHome.left() >= width() + 10 ? -width() - 10 : width() + 10, 0);
    }
    move(Aside.topLeft());
    FAside = true;
}

void AddNotePanel(QWidget* Owner, const QString& Msg, const QRect& Rect, const QPixmap& Image, int PauseMs, bool,
                  TNoteKind Kind) {
    AddTrace(4117);
    if (Msg.isEmpty() || QuietMode() || !Owner) return;
    // Works on a copy because EndDisplay removes entries from the list while this loop runs.
    const QList<QPointer<TClearPanel>> Notes = Showing();
    for (const QPointer<TClearPanel>& Note : Notes)
        if (Note && !Note->Running()) Note->EndDisplay();
    Showing().removeAll(QPointer<TClearPanel>());
    auto* Note = new TClearPanel(Owner);
    Note->resize(Rect.size());
    Note->SetKind(Kind);
    Note->SetMsg(Msg);
    Note->SetPicture(Image);
    // The order matters: message and picture determine the size, and Place needs the final size to
    // find a gap that is large enough.
    Note->ResizeFromText();
    Note->Place(QRect(Rect.topLeft(), Note->size()));
    Showing().append(Note);
    Note->show();
    // Puts the note above its sibling widgets, which might otherwise cover it.
    Note->raise();
    Note->Start(PauseMs);
}

void ShowNoteMsg(QWidget* Control, const QString& Msg, const QPixmap& Image, int PauseMs, bool Flag, TNoteKind Kind) {
    AddTrace(4118);
    if (Msg.isEmpty()) return;
    QWidget* Owner = Control ? Control : NoteMainForm();
    if (!Owner) return;
    // A note about a control goes in the nearest part of the form that holds it, not over the control itself.
    while (Owner->parentWidget() && !Owner->isWindow() &&
           (IsControl(Owner) || Owner->width() < 370 || Owner->height() < 70))
        Owner = Owner->parentWidget();
    // A width of 350 and a right margin of 10 make the 360: in an owner 800 wide the note covers
    // 440 to 789.
    AddNotePanel(Owner, Msg, QRect(Owner->width() - 360, 10, 350, 50), Image, PauseMs, Flag, Kind);
}

void ShowNoteAtControl(QWidget* Edit, const QString& Msg, bool Flag, const QPixmap& Image, TNoteKind Kind) {
    AddTrace(4119);
    if (Msg.isEmpty()) return;
    QWidget* Main = NoteMainForm();
    // Without a control or a main form to measure against, the note goes to the usual corner.
    if (!Edit || !Main) {
        ShowNoteMsg(nullptr, Msg, Image, 8000, Flag, Kind);
        return;
    }
    int Left = Edit->x(), Top = Edit->y() + Edit->geometry().bottom() + 1;
    // Pulls the note back inside the form: at a width of 800, a left of 500 would end at 850 and
    // becomes 440.
    if (Main->width() < Left + 350) Left = Main->width() - 360;
    // Keeps 100 pixels of room below the top edge: in a form 600 high, a top of 580 becomes 490.
    if (Main->height() < Top + 100) Top = Main->height() - 110;
    AddNotePanel(Main, Msg, QRect(Left, Top, 350, 50), Image, 8000, Flag, Kind);
}
