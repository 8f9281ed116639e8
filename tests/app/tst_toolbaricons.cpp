/*
 * Checks that the command behind each toolbar image has an icon whose picture differs from every
 * other image's, at 24 and 48 pixels. It does so once with no usable icon theme and once after
 * chooseFallbackIconTheme, and also checks that a command without a toolbar image gets a null
 * icon.
 */
#include "app/toolbaricons.h"
#include "app/toolbarstrip.h"

#include <QHash>
#include <QImage>
#include <QTest>

class TestToolbarIcons : public QObject {
    Q_OBJECT
private slots:
    // Whatever icon theme the desktop has, no two toolbar images look alike.
    void everyImageHasAPictureOfItsOwn_data()
    {
        QTest::addColumn<bool>("withTheme");
        QTest::newRow("no icon theme installed") << false;
        QTest::newRow("fallback theme") << true;
    }
    void everyImageHasAPictureOfItsOwn()
    {
        QFETCH(bool, withTheme);
        const QString noTheme = QStringLiteral("velmora-no-such-theme");
        // Both names point at a theme that does not exist, so the first row sees no theme at all
        // and the second sees only what chooseFallbackIconTheme picks.
        QIcon::setThemeName(noTheme);
        QIcon::setFallbackThemeName(noTheme);
        if (withTheme)
            chooseFallbackIconTheme();
        for (const int side : {24, 48}) {
            QHash<QByteArray, QString> seen;
            for (const ToolbarStrip::Image &image : ToolbarStrip::images()) {
                const QString name = QString::fromLatin1(image.name);
                const QIcon icon = commandIcon(image.command);
                QVERIFY2(!icon.isNull(), qPrintable(name));
                const QImage picture =
                    icon.pixmap(side, side).toImage().scaled(side, side).convertToFormat(QImage::Format_ARGB32);
                const QByteArray bytes(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
                QVERIFY2(!seen.contains(bytes), qPrintable(name + QLatin1String(" looks like ") + seen.value(bytes)));
                seen.insert(bytes, name);
            }
        }
    }

    void commandWithoutImageHasNoPicture() { QVERIFY(commandIcon(Command::Preferences).isNull()); }
};

QTEST_MAIN(TestToolbarIcons)
#include "tst_toolbaricons.moc"
