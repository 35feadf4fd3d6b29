#pragma once

#include "PlaybackSession.h"
#include "TrackListModel.h"
#include "WindowModes.h"
#include "catalogue/ContentItem.h"
#include "catalogue/ContentKind.h"
#include "screens/kit/Screen.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class WindowControl;

// The full-window player: its state and operations. PlayerScreenView.qml draws it. The stream's
// state (loading, quality label, no audio, failure, position, tracks) belongs to the playback
// session; the screen reads it from there and passes its change notifications on as its own.
// The window's modes (full screen, picture in picture) are kept by WindowModes.
class PlayerScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the shell")
    Q_PROPERTY(ContentItem currentItem READ currentItem NOTIFY stateChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY stateChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY stateChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool favorite READ favorite NOTIFY stateChanged)
    Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY stateChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY stateChanged)
    Q_PROPERTY(bool locked READ locked NOTIFY stateChanged)
    Q_PROPERTY(bool pip READ pip NOTIFY stateChanged)
    Q_PROPERTY(bool noAudio READ noAudio NOTIFY stateChanged)
    Q_PROPERTY(VideoFit fit READ fit NOTIFY stateChanged)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY stateChanged)
    // Shown in place of the loading indicator when the stream cannot be played; empty otherwise.
    Q_PROPERTY(QString playbackError READ playbackError NOTIFY stateChanged)
    Q_PROPERTY(bool showPrevious READ showPrevious NOTIFY stateChanged)
    Q_PROPERTY(bool showNext READ showNext NOTIFY stateChanged)
    Q_PROPERTY(bool showsPauseSymbol READ showsPauseSymbol NOTIFY stateChanged)
    Q_PROPERTY(bool showsPositionRow READ showsPositionRow NOTIFY stateChanged)
    Q_PROPERTY(int sliderMaximum READ sliderMaximum NOTIFY positionChanged)
    Q_PROPERTY(int sliderValue READ sliderValue NOTIFY positionChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY positionChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY positionChanged)
    Q_PROPERTY(bool exitConfirmationOpen READ exitConfirmationOpen NOTIFY stateChanged)
    // Where the view finds the engine in use and the kind of surface that draws its picture.
    Q_PROPERTY(PlaybackSession *playback READ playback CONSTANT)
    // The rows of the open track menu.
    Q_PROPERTY(TrackListModel *trackMenu READ trackMenu CONSTANT)

public:
    enum VideoFit
    {
        Contain,
        Cover,
        Fill
    };
    Q_ENUM(VideoFit)

    struct Services
    {
        std::function<QCoro::Task<std::optional<bool>>(QString id)> isFavorite;
        std::function<QCoro::Task<bool>(ContentItem item)> toggleFavorite;
        PlaybackSession::ProgressRecorder recordProgress;
    };

    struct Timings
    {
        // How long the overlay stays without a click or a key.
        std::chrono::milliseconds hideDelay{5000};
        PlaybackSession::Timings playback;
    };

    PlayerScreen(ContentItem item, QString profileId, QList<ContentItem> items, int index,
                 Services services, EngineFactory *engineFactory, WindowControl *window,
                 QObject *parent = nullptr);
    // Tests and the harness change the delays.
    PlayerScreen(ContentItem item, QString profileId, QList<ContentItem> items, int index,
                 Services services, EngineFactory *engineFactory, WindowControl *window,
                 Timings timings, QObject *parent = nullptr);
    ~PlayerScreen() override;

    ContentItem currentItem() const { return m_currentItem; }
    bool muted() const { return m_muted; }
    bool loading() const { return m_playback.loading(); }
    int currentIndex() const { return m_currentIndex; }
    bool isLive() const { return m_currentItem.isLive(); }
    bool isEpisode() const { return m_currentItem.category() == ContentKind::series; }
    bool controlsVisible() const { return m_controlsVisible; }
    bool favorite() const { return m_favorite; }
    bool fullScreen() const { return m_windowModes.fullScreen(); }
    bool locked() const { return m_locked; }
    bool pip() const { return m_windowModes.pictureInPicture(); }
    bool noAudio() const { return m_playback.noAudio(); }
    VideoFit fit() const { return m_fit; }
    QString qualityLabel() const { return m_playback.qualityLabel(); }
    QString playbackError() const;
    bool showPrevious() const;
    bool showNext() const;
    bool showsPauseSymbol() const;
    bool showsPositionRow() const { return !isLive() && m_playback.engine(); }
    int sliderMaximum() const;
    int sliderValue() const;
    QString positionText() const { return formatTime(sliderValue()); }
    QString durationText() const;
    bool exitConfirmationOpen() const { return m_exitConfirmationOpen; }
    PlaybackSession *playback() { return &m_playback; }
    TrackListModel *trackMenu() { return &m_trackMenu; }

    // "01:05" below an hour, "1:02:05" from one hour on.
    static QString formatTime(qint64 seconds);

    // After the first frame: starts playback.
    Q_INVOKABLE void startPlayback();
    Q_INVOKABLE void restartHideTimer();
    Q_INVOKABLE void lock();
    Q_INVOKABLE void unlock();
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void cycleFit();
    Q_INVOKABLE void toggleFullScreen();
    Q_INVOKABLE void togglePip();
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void seekBy(int seconds);
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void moveBy(int step);
    // The back button: leaves full screen, else asks whether to leave.
    Q_INVOKABLE void back();
    // The platform's back action (Escape, Backspace, a remote's Back) that no control took:
    // always refused; asks whether to leave, except in picture in picture, which it leaves, and
    // while locked, where it only shows the unlock button.
    bool handleBack() override;
    Q_INVOKABLE void click();
    Q_INVOKABLE void doubleClick();
    // A key-down not consumed by a focused control; true when the screen handled it. In
    // picture in picture Escape, Backspace, Back, Return, Enter and Select return to the full
    // player; while locked every key only shows the unlock button.
    Q_INVOKABLE bool handleKey(int key);
    // The track menus: open only for an on-demand item while its engine exists; the rows
    // (trackMenu) follow the engine's lists while the menu is open.
    Q_INVOKABLE bool openTrackMenu(bool audio);
    // A row of trackMenu; row 0 is the fixed choice ("auto" audio, subtitles off).
    Q_INVOKABLE void chooseTrack(int row);
    Q_INVOKABLE void trackMenuClosed();
    Q_INVOKABLE void requestExit();
    Q_INVOKABLE void answerExit(bool leave);
    // Whenever the screen goes away: restores the window and releases the engines.
    Q_INVOKABLE void close() override;

Q_SIGNALS:
    void stateChanged();
    void positionChanged();
    void tracksChanged();

private:
    void traceState();
    QCoro::Task<> readFavorite();
    QCoro::Task<> toggleFavoriteTask();
    void setControlsVisible(bool visible);
    void hideTimerFired();
    void followStreamState();
    void fillTrackMenu();

    QList<ContentItem> m_items;
    int m_currentIndex;
    ContentItem m_currentItem;
    Services m_services;
    Timings m_timings;
    WindowModes m_windowModes;
    PlaybackSession m_playback;
    QTimer m_hideTimer;
    QElapsedTimer m_sinceHideTimerStart;
    bool m_hideGraceGiven = false;
    TrackListModel m_trackMenu;
    bool m_trackMenuOpen = false;

    bool m_controlsVisible = true;
    bool m_favorite = false;
    bool m_muted = false;
    bool m_locked = false;
    VideoFit m_fit = Contain;
    bool m_exitConfirmationOpen = false;
    bool m_closed = false;
    QString m_tracedState;
};
