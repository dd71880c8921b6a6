#include "core/ProgramFolder.h"
#include "ui/Backdrop.h"
#include "ui/PictureButton.h"
#include "ui/PictureCache.h"
#include "ui/PictureCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// The interface pictures on screens of any density. The picture generator draws each one
// twice, and where the screen shows the program enlarged the program must draw the denser
// file pixel for pixel: an enlarged ordinary picture is what looks soft.
//
// This test runs at twice the density (QT_SCALE_FACTOR=2, set in main).
class TestPictures : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QImage m_stripes;
    QImage m_band;

    static QImage solid(QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }

private slots:
    void initTestCase() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QVERIFY(m_dir.isValid());
        const QDir root(m_dir.path());
        QVERIFY(root.mkpath(QStringLiteral("tp")));
        // Columns one device pixel wide: any stretching or smoothing blurs them.
        m_stripes = QImage(20, 12, QImage::Format_RGB32);
        for (int x = 0; x < m_stripes.width(); ++x)
            for (int y = 0; y < m_stripes.height(); ++y)
                m_stripes.setPixelColor(x, y, x % 2 ? Qt::white : Qt::black);
        QVERIFY(solid({10, 6}, Qt::red).save(root.filePath(QStringLiteral("tp/stripe-1.png"))));
        // Written in another letter case than the ordinary file, as the design's names are.
        QVERIFY(m_stripes.save(root.filePath(QStringLiteral("tp/STRIPE-1@2x.png"))));
        m_stripes.setDevicePixelRatio(2);
        QVERIFY(solid({10, 6}, Qt::red).save(root.filePath(QStringLiteral("tp/plain-1.png"))));
        // A band whose every device column has a shade of its own.
        m_band = QImage(40, 12, QImage::Format_RGB32);
        for (int x = 0; x < m_band.width(); ++x)
            for (int y = 0; y < m_band.height(); ++y)
                m_band.setPixelColor(x, y, QColor(6 * x, 255 - 6 * x, 0));
        QVERIFY(solid({20, 6}, Qt::red).save(root.filePath(QStringLiteral("tp/band.png"))));
        QVERIFY(m_band.save(root.filePath(QStringLiteral("tp/band@2x.png"))));
        ProgramFolder::setRoot(m_dir.path());
    }

    void init() { PictureCache::clear(); }

    // What the build drew: every picture of tp has its double-density file, exactly twice as
    // wide and high.
    void everyInterfacePictureHasItsDenserFile() {
        const QDir tp(QStringLiteral(MINGTU_PROGRAM_DIR "/tp"));
        const QStringList files = tp.entryList(QDir::Files);
        QVERIFY2(files.size() > 50, qPrintable(tp.path()));
        int ordinary = 0;
        for (const QString& file : files) {
            if (file.contains(QStringLiteral("@2x"))) {
                QVERIFY2(files.contains(QString(file).remove(QStringLiteral("@2x"))),
                         qPrintable(file + QStringLiteral(" has no ordinary picture")));
                continue;
            }
            ++ordinary;
            const QString dense = PictureCatalogue::doubleDensityName(file);
            QVERIFY2(files.contains(dense), qPrintable(dense + QStringLiteral(" is missing")));
            QCOMPARE(QImageReader(tp.filePath(dense)).size(),
                     QImageReader(tp.filePath(file)).size() * 2);
        }
        QCOMPARE(files.size(), 2 * ordinary);
    }

    void cacheTakesTheScreensDensity_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("density");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("dense");
        QTest::newRow("ordinary screen")
            << "/tp/stripe-1.png" << 1.0 << QSize(10, 6) << 1.0 << false;
        QTest::newRow("below the ordinary")
            << "/tp/stripe-1.png" << 0.75 << QSize(10, 6) << 1.0 << false;
        QTest::newRow("twice, denser file in other case")
            << "/tp/Stripe-1.png" << 2.0 << QSize(20, 12) << 2.0 << true;
        QTest::newRow("one and a half") << "/tp/stripe-1.png" << 1.5 << QSize(15, 9) << 1.5 << true;
        QTest::newRow("three times") << "/tp/stripe-1.png" << 3.0 << QSize(30, 18) << 3.0 << true;
        QTest::newRow("no denser file") << "/tp/plain-1.png" << 2.0 << QSize(10, 6) << 1.0 << false;
    }

    void cacheTakesTheScreensDensity() {
        QFETCH(QString, name);
        QFETCH(qreal, density);
        QFETCH(QSize, pixels);
        QFETCH(qreal, ratio);
        QFETCH(bool, dense);
        const QPixmap picture = PictureCache::get(name, density);
        QCOMPARE(picture.size(), pixels);
        QCOMPARE(picture.devicePixelRatio(), ratio);
        const QImage image = picture.toImage();
        QCOMPARE(image.pixelColor(0, 0) == QColor(Qt::red), !dense);
        if (qFuzzyCompare(density, 2.0) && dense)
            QCOMPARE(image.convertToFormat(QImage::Format_RGB32), m_stripes);
        // Each density is read once and kept.
        QCOMPARE(PictureCache::get(name, density).cacheKey(), picture.cacheKey());
        QCOMPARE(PictureCache::takeNewlyMissing(), QStringList());
    }

    // The widgets that show pictures take the denser file at the screen's density and draw
    // it pixel for pixel.
    void widgetsDrawTheDenserPicture() {
        QWidget window;
        window.resize(40, 30);
        auto* button = new PictureButton(
            QStringLiteral("stripes"), QStringLiteral("条纹"),
            {QStringLiteral("/tp/stripe-1.png"), QStringLiteral("/tp/stripe-1.png"),
             QStringLiteral("/tp/stripe-1.png")},
            QSize(10, 6), &window);
        // The window's only control would take the focus, and its frame is not looked at here.
        button->setFocusPolicy(Qt::NoFocus);
        auto* backdropHolder = new QWidget(&window);
        Backdrop::fillParent(Backdrop::picture(backdropHolder, QStringLiteral("/tp/STRIPE-1.png")));
        backdropHolder->setGeometry(20, 0, 10, 6);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        for (QWidget* shown : {static_cast<QWidget*>(button), backdropHolder}) {
            const QPixmap grabbed = shown->grab();
            QCOMPARE(grabbed.devicePixelRatio(), 2.0);
            QCOMPARE(grabbed.toImage().convertToFormat(QImage::Format_RGB32), m_stripes);
        }
        QCOMPARE(PictureCache::takeNewlyMissing(), QStringList());
    }

    // A band kept at its scale in a narrower place shows its right end, as the banner beside
    // the toolbar does.
    void bandShowsItsRightEnd() {
        QWidget holder;
        QLabel* band = Backdrop::picture(&holder, QStringLiteral("/tp/band.png"));
        band->setScaledContents(false);
        band->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Backdrop::fillParent(band);
        holder.resize(6, 6);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        QImage rightEnd = m_band.copy(m_band.width() - 12, 0, 12, 12);
        rightEnd.setDevicePixelRatio(2);
        QCOMPARE(holder.grab().toImage().convertToFormat(QImage::Format_RGB32), rightEnd);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestPictures test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_pictures.moc"
