#include "platform/interazione/qt/interazione_qt.h"

#include "platform/interazione/filtro_file.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTreeView>

namespace gravo {

namespace {

// The program writes its messages with CR LF; a plain-text box wants LF alone.
QString testoBox(const QString& testo) {
    QString t = testo;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

// No title of its own: the window system shows the program's name. Plain text, since error
// descriptions may hold "<" and must not be read as markup.
int mostraBox(QWidget* proprietario, const QString& testo, QMessageBox::StandardButtons tasti,
              QMessageBox::StandardButton predefinito) {
    QMessageBox box(QMessageBox::NoIcon, QString(), testoBox(testo), tasti, proprietario);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(predefinito);
    return box.exec();
}

// Icons and type names from the name alone: the dialog never opens a file to draw it, since a
// special file (those of /proc) would block the program on the read.
class IconeDalNome : public QFileIconProvider {
public:
    IconeDalNome() { setOptions(DontUseCustomDirectoryIcons); }
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Cartella");
        return info.suffix().isEmpty() ? QStringLiteral("File")
                                       : QStringLiteral("File ") + info.suffix().toUpper();
    }
};

// The dialog's size and date columns in Italian whatever the system's language: the file
// system model writes them in the system's locale.
class ColonneItaliane : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& indice, int ruolo) const override {
        const auto* file = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (file == nullptr || ruolo != Qt::DisplayRole ||
            (indice.column() != ColonnaDimensione && indice.column() != ColonnaData))
            return QIdentityProxyModel::data(indice, ruolo);
        const QModelIndex sorgente = mapToSource(indice);
        const QLocale italiano(QLocale::Italian, QLocale::Italy);
        if (indice.column() == ColonnaData)
            return italiano.toString(file->lastModified(sorgente), QLocale::ShortFormat);
        if (file->isDir(sorgente))
            return QString();
        return italiano.formattedDataSize(file->size(sorgente), 1,
                                          QLocale::DataSizeTraditionalFormat);
    }

private:
    // The columns of QFileSystemModel: name, size, type, date modified.
    static constexpr int ColonnaDimensione = 1;
    static constexpr int ColonnaData = 3;
};

} // namespace

InterazioneQt::InterazioneQt(QLabel* pannelloStato, QWidget* finestra)
    : pannello_(pannelloStato), finestra_(finestra), icone_(std::make_unique<IconeDalNome>()) {}

InterazioneQt::~InterazioneQt() = default;

void InterazioneQt::preparaDialogo(QFileDialog& dialogo, const QString& filtro) const {
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setOption(QFileDialog::DontUseCustomDirectoryIcons);
    dialogo.setIconProvider(icone_.get());
    dialogo.setProxyModel(new ColonneItaliane(&dialogo));
    // Size, type and date as wide as their headings and values, the name taking the rest, so
    // no heading is cut.
    if (auto* dettagli = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* intestazione = dettagli->header();
        intestazione->setStretchLastSection(false);
        intestazione->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int colonna = 1; colonna < intestazione->count(); ++colonna)
            intestazione->setSectionResizeMode(colonna, QHeaderView::ResizeToContents);
    }
    dialogo.setFilter(dialogo.filter() & ~QDir::CaseSensitive);
    const QStringList filtri = FiltriDialogo(filtro);
    if (!filtri.isEmpty())
        dialogo.setNameFilters(filtri);
}

QWidget* InterazioneQt::proprietario() const {
    QWidget* attiva = QApplication::activeModalWidget();
    if (attiva == nullptr)
        attiva = QApplication::activeWindow();
    return attiva != nullptr ? attiva : finestra_.data();
}

void InterazioneQt::messaggio(const QString& testo) {
    mostraBox(proprietario(), testo, QMessageBox::Ok, QMessageBox::Ok);
}

bool InterazioneQt::domanda(const QString& testo) {
    return mostraBox(proprietario(), testo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void InterazioneQt::beep() {
    QApplication::beep();
}

// Busy commands do not yield, so the label is painted now rather than at the next event loop.
void InterazioneQt::stato(const QString& testo) {
    if (pannello_.isNull())
        return;
    pannello_->setText(testo);
    pannello_->repaint();
}

void InterazioneQt::cursoreAttesa() {
    if (QApplication::overrideCursor() == nullptr)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
}

void InterazioneQt::cursoreNormale() {
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents();
}

QString InterazioneQt::scegliFile(const RichiestaFile& richiesta) {
    const QString cartella = richiesta.cartella.isEmpty() ? ultimaCartella_ : richiesta.cartella;
    QFileDialog dialogo(proprietario(), richiesta.titolo, cartella);
    preparaDialogo(dialogo, richiesta.filtro);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite);
    dialogo.setAcceptMode(richiesta.salva ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    const QString scelto = dialogo.selectedFiles().constFirst();
    ultimaCartella_ = QFileInfo(scelto).absolutePath();
    return QDir::toNativeSeparators(scelto);
}

QStringList InterazioneQt::scegliFiles(const RichiestaFile& richiesta) {
    const QString cartella = richiesta.cartella.isEmpty() ? ultimaCartella_ : richiesta.cartella;
    QFileDialog dialogo(proprietario(), richiesta.titolo, cartella);
    preparaDialogo(dialogo, richiesta.filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFiles);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    QStringList scelti;
    for (const QString& scelto : dialogo.selectedFiles())
        scelti.append(QDir::toNativeSeparators(scelto));
    ultimaCartella_ = QFileInfo(dialogo.selectedFiles().constFirst()).absolutePath();
    return scelti;
}

// Colours travel as Windows RGB values: red + 256 × green + 65536 × blue.
std::optional<std::int32_t> InterazioneQt::scegliColore(std::int32_t iniziale) {
    const QColor partenza(iniziale & 0xff, (iniziale >> 8) & 0xff, (iniziale >> 16) & 0xff);
    const QColor scelto = QColorDialog::getColor(partenza, proprietario());
    if (!scelto.isValid())
        return std::nullopt;
    return scelto.red() + 256 * scelto.green() + 65536 * scelto.blue();
}

std::optional<QString> InterazioneQt::scegliFont(const QString& nome) {
    bool scelto = false;
    const QFont font = QFontDialog::getFont(&scelto, QFont(nome), proprietario());
    if (!scelto)
        return std::nullopt;
    return font.family();
}

} // namespace gravo
