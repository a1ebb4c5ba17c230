// The application state: tabs, compositions, undo steps, exports, step
// markers and pen strokes; the undo history on its own; and Redact Sensitive
// on a composed tab (Copy Text's lines: tst_main_window).
#include "record_printers.h"
#include "state/app_state.h"
#include "state/history_manager.h"
#include "state/text_actions.h"
#include "state_fixtures.h"
#include "test_fixtures.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <numeric>

using namespace lustrelab;
using test::composed;
using test::mapped;
using test::markerNumbers;
using Operation = std::function<void(AppState&)>;
using TabOperation = std::function<void(AppState&, const QUuid& current, const QUuid& other)>;

// One processImage() call: which tab (by position) with which screenshot.
struct Ask
{
    int tab;
    QRgb color;
};

namespace {

// What an undo step holds.
HistoryState documentOf(const AppState& state)
{
    const ScreenshotTab* tab = state.currentTab();
    return {tab ? tab->document : Document{}, state.markerStartNumber()};
}

[[nodiscard]] bool settle(const AppState& state)
{
    return QTest::qWaitFor([&] { return !state.isProcessing(); }, 5000);
}

void placeMarkers(AppState& state, int count)
{
    for (int i = 0; i < count; ++i) {
        StepMarker marker;
        marker.position = {0.1 * (i + 1), 0.5};
        marker.number = 77; // the state gives the number, not the caller
        state.addStepMarker(marker);
    }
}

// Snapshots told apart by their corner radius; -1 stands for "nothing".
HistoryState snapshot(int n)
{
    HistoryState snapshot;
    snapshot.document.settings.cornerRadius = double(n);
    return snapshot;
}

int radius(const std::optional<HistoryState>& s)
{
    return s ? int(s->document.settings.cornerRadius) : -1;
}

} // namespace

class TestAppState : public QObject
{
    Q_OBJECT
    test::IsolatedHome m_home;

  private slots:
    void closeTab_data()
    {
        QTest::addColumn<int>("tabCount");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("closing");
        QTest::addColumn<int>("expectedCurrent"); // position before closing
        QTest::newRow("the only tab is kept") << 1 << 0 << 0 << 0;
        QTest::newRow("current first tab: the last becomes current") << 3 << 0 << 0 << 2;
    }
    void closeTab()
    {
        QFETCH(int, tabCount);
        QFETCH(int, current);
        QFETCH(int, closing);
        QFETCH(int, expectedCurrent);
        AppState state(m_home.path());
        for (int i = 1; i < tabCount; ++i)
            state.newTab();
        const QList<QUuid> ids = mapped(state.tabs(), &ScreenshotTab::id);
        state.selectTab(ids[current]);
        state.closeTab(ids[closing]);
        QCOMPARE(state.tabs().size(), qsizetype(std::max(1, tabCount - 1)));
        QCOMPARE(state.currentTabId(), ids[expectedCurrent]);
    }

    // A drop fills the empty start tab, a capture always opens one (a drop on
    // a tab with an image opens one too: tst_image_import; names: tst_tab_names).
    void loadImage_data()
    {
        QTest::addColumn<bool>("asNewTab");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("drop on the empty start tab fills it") << false << "^Screenshot \\d\\d:\\d\\d:\\d\\d$";
        QTest::newRow("capture always opens a tab") << true << "^Screenshot \\d\\d:\\d\\d:\\d\\d$";
    }
    void loadImage()
    {
        QFETCH(bool, asNewTab);
        QFETCH(QString, expectedName);
        AppState state(m_home.path());
        state.addTextOverlay();
        state.addStepMarker(StepMarker{});
        const QImage image = test::solidImage(40, 30, qRgb(200, 100, 50));
        state.loadImage(image, asNewTab);

        QCOMPARE(state.tabs().size(), qsizetype(asNewTab ? 2 : 1));
        const ScreenshotTab* tab = state.currentTab();
        QVERIFY2(QRegularExpression(expectedName).match(tab->name).hasMatch(), qPrintable(tab->name));
        QCOMPARE(tab->document.screenshot, image);
        QVERIFY(tab->annotations().textOverlays.isEmpty() && tab->annotations().stepMarkers.isEmpty());
        QVERIFY(!state.selectedId(AnnotationKind::text) && !state.selectedId(AnnotationKind::marker));
        QVERIFY(!state.historyManager().canUndo());
    }

    // Results are stored in call order, each in the tab it was asked for
    // whichever tab is current by then, from what the tab held at the call. A
    // request replaces the one still waiting for the same tab; the one already
    // running is stored first. isProcessing stays up until the last is stored.
    void compositionsAreStoredInCallOrder_data()
    {
        QTest::addColumn<QList<Ask>>("asks");
        QTest::addColumn<QList<Ask>>("stored");
        const Ask aRed{0, qRgb(255, 0, 0)}, aBlue{0, qRgb(0, 0, 255)}, aGreen{0, qRgb(0, 255, 0)},
            bGreen{1, qRgb(0, 255, 0)}, bWhite{1, qRgb(255, 255, 255)}, cBlue{2, qRgb(0, 0, 255)};
        QTest::newRow("one tab: the running one, then the latest")
            << QList<Ask>{aRed, aGreen, aBlue} << QList<Ask>{aRed, aBlue};
        QTest::newRow("other tabs keep their place")
            << QList<Ask>{aRed, bGreen, aBlue} << QList<Ask>{aRed, bGreen, aBlue};
        QTest::newRow("a replaced request moves behind later ones")
            << QList<Ask>{aRed, bGreen, cBlue, bWhite} << QList<Ask>{aRed, cBlue, bWhite};
    }
    void compositionsAreStoredInCallOrder()
    {
        QFETCH(QList<Ask>, asks);
        QFETCH(QList<Ask>, stored);
        AppState state(m_home.path());
        state.newTab();
        state.newTab();
        const QList<QUuid> ids = mapped(state.tabs(), &ScreenshotTab::id);
        QList<std::pair<QUuid, QImage>> seen; // every stored composition, with its tab
        QList<bool> processingWhenStored;
        QHash<QUuid, qint64> shown;
        connect(&state, &AppState::tabsChanged, [&] {
            for (const ScreenshotTab& tab : state.tabs())
                if (tab.processedImage && shown.value(tab.id) != tab.processedImage->cacheKey()) {
                    shown[tab.id] = tab.processedImage->cacheKey();
                    seen.append({tab.id, *tab.processedImage});
                    processingWhenStored << state.isProcessing();
                }
        });
        QSignalSpy processing(&state, &AppState::isProcessingChanged);
        for (const Ask& ask : asks) {
            state.selectTab(ids[ask.tab]);
            state.setSourceImage(test::solidImage(40, 30, ask.color));
            state.processImage();
        }
        state.setSettings({.padding = 8}); // after the calls: not theirs
        state.selectTab(ids[1]);
        QVERIFY(settle(state));

        QList<std::pair<QUuid, QImage>> expected;
        for (const Ask& ask : stored)
            expected.append(
                {ids[ask.tab], ImageProcessor().process(test::solidImage(40, 30, ask.color), {})});
        QCOMPARE(seen, expected);
        QCOMPARE(processingWhenStored, QList<bool>(stored.size(), true));
        QCOMPARE(processing.size(), 2); // up once, down once after the last
    }

    // A composition under way must not land in another tab once its own is
    // closed, and a screenshot taken away must not come back with it. (That it
    // lands in its own tab whichever is current is checked above.)
    void aPendingCompositionIsDropped_data()
    {
        QTest::addColumn<bool>("closeTab"); // else remove the screenshot
        QTest::newRow("close the composed tab") << true;
        QTest::newRow("remove the screenshot") << false;
    }
    void aPendingCompositionIsDropped()
    {
        QFETCH(bool, closeTab);
        AppState state(m_home.path());
        state.loadImage(test::solidImage(40, 30, qRgb(200, 10, 10)), false);
        QVERIFY(settle(state));
        const QUuid composed = state.currentTab()->id;
        state.setProcessedImage(std::nullopt);
        state.processImage();
        if (closeTab) {
            state.newTab();
            state.closeTab(composed);
        } else {
            state.setSourceImage(std::nullopt);
            state.processImage();
        }
        QVERIFY(settle(state));
        for (const ScreenshotTab& tab : state.tabs())
            QVERIFY(!tab.processedImage);
    }

    void collapsedSectionsPersist_data()
    {
        QTest::addColumn<bool>("byDefault"); // rows are named after the section
        for (const char* section : {"capture", "canvas", "background", "shadow", "export"})
            QTest::newRow(section) << false;
        for (const char* section : {"device", "corners", "padding", "text", "shapes"})
            QTest::newRow(section) << true;
    }
    void collapsedSectionsPersist()
    {
        QFETCH(bool, byDefault);
        const QByteArray section = QTest::currentDataTag(), property = section + "Collapsed";
        {
            AppState state(m_home.path());
            QCOMPARE(state.property(property).toBool(), byDefault);
            QVERIFY(state.setProperty(property, !byDefault));
        }
        const QSettings store(QStringLiteral("Lustrelab"), QStringLiteral("Lustrelab"));
        QCOMPARE(store.value("section." + section + ".collapsed"), QVariant(!byDefault));
        QCOMPARE(AppState(m_home.path()).property(property).toBool(), !byDefault);
    }

    // Which edits leave an undo step, and what undo and redo then give back.
    void editsAndTheirUndoStep_data()
    {
        QTest::addColumn<Operation>("edit");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("undoable");
        const auto row = [](const char* name, bool changes, bool undoable, Operation edit) {
            QTest::newRow(name) << edit << changes << undoable;
        };
        row("add text", true, true, [](AppState& s) { s.addTextOverlay(); });
        row("delete the selected text", true, true, [](AppState& s) { s.deleteSelectedTextOverlay(); });
        row("apply template", true, true, [](AppState& s) { s.applyTemplate(Template{}); });
        row("styling panel", true, false, [](AppState& s) {
            s.setSettings({});
            s.processImage();
        });
        row("add a removal area", true, true, [](AppState& s) {
            s.addRemovalArea({0.5, 0.5, 0.2, 0.2}, RemovalMethod::solidColor);
        });
        row("delete a removal area", true, true,
            [](AppState& s) { s.deleteRemovalArea(s.currentRemovalAreas().last().id); });
        row("update text with unknown id", false, false,
            [](AppState& s) { s.updateTextOverlay(TextOverlay{}); });
        row("add a pen stroke", true, true, [](AppState& s) { s.addPenStroke({.points = {{0.2, 0.2}}}); });
        row("a stroke without points is none", false, false, [](AppState& s) { s.addPenStroke({}); });
        row("a stroke's drag step", true, false, [](AppState& s) {
            PenStroke moved = s.currentPenStrokes()[0];
            moved.points[0].x = 0.2;
            s.updatePenStroke(moved);
        });
        row("delete a pen stroke", true, true,
            [](AppState& s) { s.deletePenStroke(s.currentPenStrokes()[0].id); });
        // Gestures: what undo takes back is the document as the gesture found it.
        const auto dragStroke = [](AppState& s, double x) {
            PenStroke moved = s.currentPenStrokes().last();
            moved.points[0].x = x;
            s.updatePenStroke(moved);
        };
        row("a drag of several steps", true, true, [=](AppState& s) {
            s.beginEdit();
            dragStroke(s, 0.2);
            dragStroke(s, 0.3);
            s.commit();
        });
        row("a gesture that changes nothing", false, false, [](AppState& s) {
            s.beginEdit();
            s.commit();
        });
        row("commit without a gesture", true, false, [=](AppState& s) {
            dragStroke(s, 0.2);
            s.commit();
        });
        row("a second begin keeps the first", true, true, [=](AppState& s) {
            s.beginEdit();
            dragStroke(s, 0.2);
            s.beginEdit();
            dragStroke(s, 0.3);
            s.commit();
        });
        row("an add inside a gesture joins it", true, true, [=](AppState& s) {
            s.beginEdit();
            s.addPenStroke({.points = {{0.6, 0.6}}});
            dragStroke(s, 0.7);
            s.commit();
        });
        row("undo in the middle of a gesture", true, true, [=](AppState& s) {
            s.beginEdit();
            dragStroke(s, 0.2); // the check's undo ends the gesture and takes it back
        });
    }
    void editsAndTheirUndoStep()
    {
        QFETCH(Operation, edit);
        QFETCH(bool, changes);
        QFETCH(bool, undoable);
        AppState state(m_home.path());
        state.setSourceImage(test::solidImage(40, 30, qRgb(10, 20, 30)));
        state.setSettings({.cornerRadius = 30});
        state.setCurrentTextOverlays({TextOverlay{}});
        state.selectAnnotation(AnnotationKind::text, state.currentTextOverlays()[0].id);
        state.setCurrentRemovalAreas({RemovalArea{.rect = {0.1, 0.1, 0.2, 0.2}}, RemovalArea{}});
        state.setCurrentPenStrokes({PenStroke{.points = {{0.1, 0.1}, {0.4, 0.3}}}});
        const HistoryState before = documentOf(state);
        QSignalSpy tabs(&state, &AppState::tabsChanged);
        edit(state);
        const HistoryState after = documentOf(state);
        QCOMPARE(after != before, changes);
        // One step at most, or the gesture that will make it still open.
        QCOMPARE(state.historyManager().undoStack().size() + state.isEditing(), qsizetype(undoable));
        if (!changes) // nothing found, nothing composed
            QVERIFY(tabs.isEmpty() && !state.isProcessing());
        // The selection never names a text that is gone.
        QCOMPARE(state.selectedTextOverlay().has_value(), state.selectedId(AnnotationKind::text).has_value());

        QVERIFY(settle(state));
        state.undo(); // with an empty history: no change
        QCOMPARE(documentOf(state), undoable ? before : after);
        QCOMPARE(state.isProcessing(), undoable); // undo composes again
        if (undoable) {
            state.redo();
            QCOMPARE(documentOf(state), after);
        }
        QVERIFY(settle(state));
    }

    void tabChangesAndTheHistory_data()
    {
        QTest::addColumn<TabOperation>("operation");
        QTest::addColumn<bool>("currentChanges");
        QTest::newRow("select the other tab")
            << TabOperation([](AppState& s, const QUuid&, const QUuid& other) { s.selectTab(other); })
            << true;
        QTest::newRow("close the current tab")
            << TabOperation([](AppState& s, const QUuid& current, const QUuid&) { s.closeTab(current); })
            << true;
        QTest::newRow("close the other tab")
            << TabOperation([](AppState& s, const QUuid&, const QUuid& other) { s.closeTab(other); })
            << false;
    }
    // The undo history belongs to the current tab. Two tabs with a text each;
    // the current one has just gained a second text, so its history holds one
    // step. When another tab becomes current that step no longer applies: undo
    // must leave the new tab as it is and nothing may stay selected. When the
    // current tab stays, so does its step.
    void tabChangesAndTheHistory()
    {
        QFETCH(TabOperation, operation);
        QFETCH(bool, currentChanges);
        AppState state(m_home.path());
        const QUuid first = state.currentTabId().value();
        state.addTextOverlay();
        state.newTab();
        const QUuid second = state.currentTabId().value();
        state.addTextOverlay();
        state.selectTab(first);
        state.addTextOverlay(); // the step: one text before, two after
        QVERIFY(state.historyManager().canUndo() && state.selectedId(AnnotationKind::text));
        QVERIFY(settle(state));

        QList<std::pair<std::optional<QUuid>, bool>> heard; // current id and undo flag at each signal
        connect(&state, &AppState::currentTabIdChanged, [&] {
            heard.append({state.currentTabId(), state.historyManager().canUndo()});
        });
        state.beginEdit(); // a gesture open across the change
        operation(state, first, second);
        state.commit(); // must not hand the old tab's document to the new one

        QCOMPARE(state.currentTabId(), currentChanges ? second : first);
        // Listeners hear the change once, with the state already consistent.
        using Heard = decltype(heard);
        QCOMPARE(heard, (currentChanges ? Heard{{second, false}} : Heard{}));
        QCOMPARE(state.historyManager().canUndo(), !currentChanges);
        QCOMPARE(state.selectedId(AnnotationKind::text).has_value(), !currentChanges);
        const QList<QUuid> before = mapped(state.currentTextOverlays(), &TextOverlay::id);
        state.undo();
        QCOMPARE(mapped(state.currentTextOverlays(), &TextOverlay::id),
                 currentChanges ? before : before.mid(0, 1));
        QVERIFY(settle(state));
    }

    // The window's export: reports come on the event loop in the order asked,
    // however long each write takes, a failure with its reason, and each file
    // holds the image composed when it was asked for.
    void exportsReportInTheOrderAsked()
    {
        QTemporaryDir dir;
        AppState state(m_home.path());
        QList<QUrl> order;
        QStringList errors;
        connect(&state, &AppState::exportFinished, [&](const QUrl& url, const QString& error) {
            order << url;
            errors << error;
        });
        QList<QUrl> asked;
        for (const char* name : {"nothing.png", "large.png", "no/folder.png", "small.png"})
            asked << QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name)));
        state.exportImageInBackground(asked[0], ExportFormat::png, 1.0); // nothing composed yet
        state.setProcessedImage(test::solidImage(1600, 1200, qRgb(250, 0, 0)));
        state.exportImageInBackground(asked[1], ExportFormat::png, 3.0);
        state.setProcessedImage(test::solidImage(40, 30, qRgb(0, 0, 250))); // not the large one's
        state.exportImageInBackground(asked[2], ExportFormat::png, 1.0);
        state.exportImageInBackground(asked[3], ExportFormat::png, 2.0);
        asked << QUrl(QStringLiteral("https://example.org/shot.png")); // not a local file
        state.exportImageInBackground(asked[4], ExportFormat::png, 1.0);
        QVERIFY(order.isEmpty()); // never inside the call

        QTRY_COMPARE(order, asked);
        QCOMPARE(mapped(errors, &QString::isEmpty), QList<bool>({false, true, false, true, false}));
        QVERIFY(!QFile::exists(asked[0].toLocalFile()));
        QCOMPARE(test::asArgb(QImage(asked[1].toLocalFile())),
                 test::asArgb(test::solidImage(4800, 3600, qRgb(250, 0, 0))));
        QCOMPARE(test::asArgb(QImage(asked[3].toLocalFile())),
                 test::asArgb(test::solidImage(80, 60, qRgb(0, 0, 250))));
    }

    void deletingRenumbers_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("deleted");   // index among four
        QTest::addColumn<bool>("selected"); // deleted as the selection, else by id
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("the selected second") << 1 << 1 << true << QList<int>{1, 2, 3};
        QTest::newRow("first of four: the next takes its number") << 1 << 0 << false << QList<int>{1, 2, 3};
        QTest::newRow("last of four, from 5") << 5 << 3 << false << QList<int>{5, 6, 7};
        QTest::newRow("third of four, from 0") << 0 << 2 << false << QList<int>{0, 1, 2};
    }
    void deletingRenumbers()
    {
        QFETCH(int, start);
        QFETCH(int, deleted);
        QFETCH(bool, selected);
        QFETCH(QList<int>, after);
        AppState state(m_home.path());
        state.setMarkerStartNumber(start);
        placeMarkers(state, 4);
        QCOMPARE(markerNumbers(state), (QList<int>{start, start + 1, start + 2, start + 3}));
        QCOMPARE(state.selectedId(AnnotationKind::marker), state.currentStepMarkers().last().id);
        const QList<StepMarker> placed = state.currentStepMarkers();

        if (selected) {
            state.selectAnnotation(AnnotationKind::marker, placed[deleted].id);
            state.deleteSelectedAnnotation();
            QVERIFY(!state.selectedId(AnnotationKind::marker));
        } else {
            state.deleteStepMarker(placed[deleted].id);
        }
        QCOMPARE(markerNumbers(state), after);
        QVERIFY(!state.currentStepMarkers().contains(placed[deleted]));
        placeMarkers(state, 1); // the next marker continues the sequence
        QCOMPARE(markerNumbers(state), after + QList<int>{start + 3});
        state.undo();
        state.undo();
        QCOMPARE(state.currentStepMarkers(), placed);
        state.redo();
        QCOMPARE(markerNumbers(state), after);
    }

    void startNumberRenumbersTheTab_data()
    {
        QTest::addColumn<QList<int>>("starts"); // the changes, one after the other
        QTest::addColumn<bool>("editBetween");  // another undo step before the last change
        QTest::addColumn<QList<int>>("afterOneUndo");
        QTest::newRow("one change") << QList<int>{10} << false << QList<int>{1, 2, 3};
        QTest::newRow("a run of changes is one step") << QList<int>{2, 3, 4} << false << QList<int>{1, 2, 3};
        QTest::newRow("an edit between makes two steps") << QList<int>{5, 7} << true << QList<int>{5, 6, 7};
        QTest::newRow("below 0 is 0") << QList<int>{-3} << false << QList<int>{1, 2, 3};
    }
    // With markers placed, the start number renumbers them from it; Undo
    // brings back the numbers and the start number together.
    void startNumberRenumbersTheTab()
    {
        QFETCH(QList<int>, starts);
        QFETCH(bool, editBetween);
        QFETCH(QList<int>, afterOneUndo);
        AppState state(m_home.path());
        placeMarkers(state, 3);
        for (qsizetype i = 0; i < starts.size(); ++i) {
            if (editBetween && i == starts.size() - 1)
                state.addShapeOverlay();
            state.setMarkerStartNumber(starts[i]);
        }
        const int start = std::max(0, starts.last());
        QCOMPARE(state.markerStartNumber(), start);
        QCOMPARE(markerNumbers(state), (QList<int>{start, start + 1, start + 2}));
        placeMarkers(state, 1); // the next counts on
        QCOMPARE(markerNumbers(state).last(), start + 3);
        state.undo();
        state.undo();
        QCOMPARE(markerNumbers(state), afterOneUndo);
        QCOMPARE(state.markerStartNumber(), afterOneUndo.first());
        state.redo();
        QCOMPARE(markerNumbers(state), (QList<int>{start, start + 1, start + 2}));
        QCOMPARE(state.markerStartNumber(), start);
        QVERIFY(settle(state));
    }

    // A tab without markers takes it for its first one; other tabs' markers keep their numbers.
    void startNumberAppliesToANewSequence()
    {
        AppState state(m_home.path());
        placeMarkers(state, 2);
        state.newTab();
        state.setMarkerStartNumber(10);
        placeMarkers(state, 2);
        QCOMPARE(markerNumbers(state), (QList<int>{10, 11}));
        state.selectTab(state.tabs().first().id);
        QCOMPARE(markerNumbers(state), (QList<int>{1, 2}));
    }

    // A line of width 0 draws nothing, so the composed image shows the
    // screenshot under its end points before and after the crop.
    void cropKeepsAnnotationsOverTheSamePixels_data()
    {
        QTest::addColumn<QString>("canvasPreset");
        QTest::newRow("canvas follows the image") << "auto";
        QTest::newRow("a 1:1 canvas") << "1:1";
    }
    void cropKeepsAnnotationsOverTheSamePixels()
    {
        QFETCH(QString, canvasPreset);
        AppState state(m_home.path());
        state.loadImage(test::imageOf(200, 100, [](int x, int y) { return qRgb(x, y * 2, (x * y) % 256); }),
                        false);
        state.setSettings({.canvasPresetId = canvasPreset});
        ShapeOverlay probe = freshShape(ShapeType::line);
        probe.strokeWidth = 0;
        probe.startPoint = {0.45, 0.4};
        probe.endPoint = {0.6, 0.55};
        state.setCurrentShapeOverlays({probe});
        auto colourUnder = [&](UnitPoint p) {
            state.processImage();
            [&] { QVERIFY(settle(state)); }();
            const QImage& shown = *state.currentTab()->processedImage;
            return shown.pixelColor(int(p.x * shown.width()), int((1 - p.y) * shown.height()));
        };
        const QColor start = colourUnder(probe.startPoint), end = colourUnder(probe.endPoint);

        // Both points stay inside what the crop keeps.
        state.setCrop(UnitRect{0.25, 0.125, 0.625, 0.75});
        QCOMPARE(state.currentCrop(), std::optional<UnitRect>(UnitRect{0.25, 0.125, 0.625, 0.75}));
        const ShapeOverlay moved = state.currentShapeOverlays()[0];
        QVERIFY(moved.startPoint != probe.startPoint);
        QVERIFY(std::abs(colourUnder(moved.startPoint).red() - start.red()) <= 1);
        QVERIFY(std::abs(colourUnder(moved.startPoint).green() - start.green()) <= 2);
        QVERIFY(std::abs(colourUnder(moved.endPoint).red() - end.red()) <= 1);
        QVERIFY(std::abs(colourUnder(moved.endPoint).green() - end.green()) <= 2);

        state.undo();
        QVERIFY(!state.currentCrop());
        QCOMPARE(state.currentShapeOverlays()[0], probe);
        state.redo();
        state.resetCrop(); // back to the whole: the points come back to where they were
        QVERIFY(std::abs(state.currentShapeOverlays()[0].startPoint.x - probe.startPoint.x) < 1e-9);
        QVERIFY(std::abs(state.currentShapeOverlays()[0].endPoint.y - probe.endPoint.y) < 1e-9);
        // A crop that keeps nothing is refused; one reaching outside keeps what overlaps.
        state.setCrop(UnitRect{0.5, 0.5, 0, 0.2});
        QVERIFY(!state.currentCrop());
        state.setCrop(UnitRect{0.5, -0.5, 0.8, 1});
        QCOMPARE(state.currentCrop(), std::optional<UnitRect>(UnitRect{0.5, 0, 0.5, 0.5}));
    }

    // A script step sN saves state N, uN / rN undo / redo with present state N,
    // c clears; the results of undo and redo are collected.
    void steps_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<bool>("canUndo");
        QTest::addColumn<bool>("canRedo");
        QTest::newRow("save after undo empties redo")
            << QStringList{"s1", "s2", "u3", "s4", "r9"} << QList<int>{2, -1} << true << false;
        QTest::newRow("undo past the start keeps redo, which walks forward and back")
            << QStringList{"s1", "s2", "u3", "u2", "u1", "r1", "r2", "u7"} << QList<int>{2, 1, -1, 2, 3, 2}
            << true << true;
        QStringList fiftyOne;
        for (int n = 0; n <= 50; ++n)
            fiftyOne << QStringLiteral("s%1").arg(n);
        fiftyOne << QStringList(51, QStringLiteral("u99"));
        QList<int> undone(51, -1); // 50 down to 1, then nothing
        std::iota(undone.rbegin() + 1, undone.rend(), 1);
        QTest::newRow("51 saves keep the newest 50") << fiftyOne << undone << false << true;
        QTest::newRow("clear empties both")
            << QStringList{"s1", "s2", "u3", "c"} << QList<int>{2} << false << false;
    }
    void steps()
    {
        QFETCH(QStringList, script);
        HistoryManager history;
        // The signals must track the flags, so a menu bound to them is never stale.
        bool undoSeen = false, redoSeen = false;
        connect(&history, &HistoryManager::canUndoChanged, [&](bool v) { undoSeen = v; });
        connect(&history, &HistoryManager::canRedoChanged, [&](bool v) { redoSeen = v; });
        QList<int> got;
        for (const QString& step : script) {
            const int n = step.mid(1).toInt();
            if (step[0] == 's')
                history.saveState(snapshot(n));
            else if (step[0] == 'u')
                got << radius(history.undo(snapshot(n)));
            else if (step[0] == 'r')
                got << radius(history.redo(snapshot(n)));
            else
                history.clear();
            QCOMPARE(undoSeen, history.canUndo());
            QCOMPARE(redoSeen, history.canRedo());
        }
        QTEST(got, "results");
        QTEST(history.canUndo(), "canUndo");
        QTEST(history.canRedo(), "canRedo");
    }

    void redactsPlantedSecretsInOneStep()
    {
        AppState state(m_home.path());
        state.loadImage(
            statetest::terminalImage({900, 200}, 20,
                                     {"$ git config user.email dev@example.org", "$ ping -c 3 172.16.254.1",
                                      "$ export AWS_KEY=AKIAIOSFODNN7EXAMPLE"}),
            false);
        QVERIFY(composed(state));
        const QImage before = *state.currentTab()->processedImage;
        TextActions& text = state.textActions();
        QSignalSpy found(&text, &TextActions::summaryChanged);
        text.redactSensitive();
        QVERIFY(text.isBusy());
        QVERIFY(found.wait(20000));
        QCOMPARE(text.summary(), QStringLiteral("Found 1 email address, 1 key or token, 1 IPv4 address."));
        QCOMPARE(state.currentShapeOverlays().size(), 3);
        for (const ShapeOverlay& box : state.currentShapeOverlays())
            QCOMPARE(box.shapeType, ShapeType::redact);
        QCOMPARE(state.selectedId(AnnotationKind::shape), state.currentShapeOverlays().first().id);

        // The boxes change the picture over the secrets only: the prompts stay.
        QVERIFY(composed(state));
        const QImage after = *state.currentTab()->processedImage;
        const double x = 64 + 20, firstLine = 64 + 45; // default padding, then the drawn text
        QCOMPARE(after.pixel(int(x + 5), int(firstLine)), before.pixel(int(x + 5), int(firstLine)));
        QVERIFY(after != before);

        state.undo();
        QVERIFY(state.currentShapeOverlays().isEmpty());
    }

    void describesCounts_data()
    {
        QTest::addColumn<QList<SensitiveRegion>>("regions");
        QTest::addColumn<QString>("described");
        QTest::newRow("none") << QList<SensitiveRegion>{} << "nothing";
        QTest::newRow("plural and table order") << QList<SensitiveRegion>{{SensitiveKind::phone, {}},
                                                                          {SensitiveKind::email, {}},
                                                                          {SensitiveKind::email, {}}}
                                                << "2 email addresses, 1 phone number";
    }
    void describesCounts()
    {
        QFETCH(QList<SensitiveRegion>, regions);
        QTEST(TextActions::describe(regions), "described");
    }

    // The answer mentions unsure words only when there are some, so that a
    // clean reading stays one short sentence.
    void notesUnsureWords_data()
    {
        QTest::addColumn<int>("unsure");
        QTest::addColumn<QString>("note");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "1 word was read with low confidence; check it.";
        QTest::newRow("several") << 12 << "12 words were read with low confidence; check them.";
    }
    void notesUnsureWords()
    {
        QFETCH(int, unsure);
        QTEST(TextActions::unsureNote(unsure), "note");
    }

    // Each line's box in the chosen style; a pixelate box gets cells at
    // least as tall as its line, never ones small enough to read back.
    void boxesInTheChosenStyle_data()
    {
        QTest::addColumn<ShapeType>("style");
        QTest::addColumn<int>("lineHeight");
        QTest::addColumn<double>("cellSize");
        QTest::newRow("solid box, black") << ShapeType::redact << 24 << 12.0;
        QTest::newRow("grey mosaic") << ShapeType::blur << 24 << 12.0;
        QTest::newRow("pixelate: cells as tall as the line") << ShapeType::pixelate << 24 << 24.0;
        QTest::newRow("pixelate: never under 16") << ShapeType::pixelate << 9 << 16.0;
    }
    void boxesInTheChosenStyle()
    {
        QFETCH(ShapeType, style);
        QFETCH(int, lineHeight);
        const QList<SensitiveRegion> found{{SensitiveKind::email, {QRect(50, 100, 200, lineHeight)}}};
        const QList<ShapeOverlay> boxes = TextActions::redactBoxes(found, QSize(400, 200), style);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].shapeType, style);
        QCOMPARE(boxes[0].fillColor.has_value(), style == ShapeType::redact);
        if (style == ShapeType::pixelate)
            QTEST(boxes[0].cellSize, "cellSize");
    }
};

QTEST_MAIN(TestAppState)
#include "tst_app_state.moc"
