#include "ScreenList.h"

#include "ListDrawing.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace quintar {

namespace {

constexpr int NoteRole = Qt::UserRole + 1; // the grey name and size after the entry text
constexpr int TextIndent = 2;
constexpr QRgb NoteColour = 0x808080;

QString ScreenNote(const QString& name, QSize size) {
    QString note;
    if (!name.isEmpty())
        note += QStringLiteral("  ") + name;
    if (!size.isEmpty())
        note += QStringLiteral("  %1 \u00D7 %2").arg(size.width()).arg(size.height());
    return note;
}

// The popup's entries, drawn by the list itself.
class ScreenEntryDelegate : public QAbstractItemDelegate {
public:
    explicit ScreenEntryDelegate(ScreenList& list) : QAbstractItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        list_.CBScreenListDrawItem(*painter, index.row(), option.rect, option.state);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Wide enough for the bold form, so the popup never cuts an entry short.
        QFont bold = option.font;
        bold.setBold(true);
        const QString text =
            index.data(Qt::DisplayRole).toString() + index.data(NoteRole).toString();
        return QSize(2 * TextIndent + QFontMetrics(bold).horizontalAdvance(text),
                     list_.ItemHeight());
    }

    void ItemHeightChanged() { emit sizeHintChanged(QModelIndex()); }

private:
    const ScreenList& list_;
};

} // namespace

QString ScreenEntryText(int index) {
    return QStringLiteral("\\\\.\\DISPLAY") + QString::number(index + 1);
}

ScreenList::ScreenList(const PeakMeterSettings& settings, QWidget* parent)
    : QComboBox(parent), settings_(settings) {
    setItemDelegate(new ScreenEntryDelegate(*this));
}

void ScreenList::SetItemHeight(int h) {
    if (h == itemHeight_)
        return;
    itemHeight_ = h;
    static_cast<ScreenEntryDelegate*>(itemDelegate())->ItemHeightChanged();
    update();
}

void ScreenList::Rebuild() {
    QList<QPair<QString, QSize>> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QSize pixels =
            (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
        screens.append({screen->name(), pixels});
    }
    Rebuild(screens);
}

void ScreenList::Rebuild(const QList<QPair<QString, QSize>>& screens) {
    clear();
    for (int i = 0; i < screens.size(); ++i) {
        addItem(ScreenEntryText(i));
        setItemData(i, ScreenNote(screens[i].first, screens[i].second), NoteRole);
    }
    // The caller selects the applied display; the first one must not look chosen meanwhile.
    setCurrentIndex(-1);
}

void ScreenList::CBScreenListDrawItem(QPainter& canvas, int index, const QRect& rect,
                                      QStyle::State state) const {
    const bool enabled = isEnabled();
    QColor background = Qt::white;
    if (!enabled)
        background = palette().color(QPalette::Disabled, QPalette::Button);
    else if (state & QStyle::State_Selected)
        background = ColorFromBGR(settings_.COLOR_SELECTED);
    canvas.fillRect(rect, background);
    if (index < 0 || index >= count())
        return;

    canvas.save();
    QFont font = this->font();
    QFont noteFont = font;
    font.setBold(index == settings_.MonitorIndex);
    canvas.setFont(font);
    const QColor disabledText = palette().color(QPalette::Disabled, QPalette::WindowText);
    canvas.setPen(enabled ? QColor(Qt::black) : disabledText);
    const QFontMetrics metrics(font, canvas.device());
    const QString text = itemText(index);
    const int x = rect.x() + TextIndent;
    // (x, Top) is the text's top left, as GDI's TextOut takes it.
    canvas.drawText(QPoint(x, rect.y() + metrics.ascent()), text);

    const QString note = itemData(index, NoteRole).toString();
    if (!note.isEmpty()) {
        const QFontMetrics noteMetrics(noteFont, canvas.device());
        canvas.setFont(noteFont);
        // Never darker than the entry it follows.
        canvas.setPen(enabled ? QColor(NoteColour) : disabledText);
        canvas.drawText(
            QPoint(x + metrics.horizontalAdvance(text), rect.y() + noteMetrics.ascent()), note);
    }
    if (state & QStyle::State_HasFocus)
        DrawFocusRect(canvas, rect);
    canvas.restore();
}

void ScreenList::paintEvent(QPaintEvent*) {
    // The style draws the frame and the arrow; the entry in the field is ours.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // An entry's height, centred in the field, as the closed box of a Windows list shows it.
    QRect entry = field;
    if (field.height() > itemHeight_)
        entry = QRect(field.x(), field.y() + (field.height() - itemHeight_) / 2, field.width(),
                      itemHeight_);
    // The box shows its entry as chosen while it has the focus.
    QStyle::State state = option.state & QStyle::State_Enabled;
    if (hasFocus() && !view()->isVisible())
        state |= QStyle::State_Selected | QStyle::State_HasFocus;
    painter.fillRect(field, isEnabled() ? QColor(Qt::white)
                                        : palette().color(QPalette::Disabled, QPalette::Button));
    CBScreenListDrawItem(painter, currentIndex(), entry, state);
}

} // namespace quintar
