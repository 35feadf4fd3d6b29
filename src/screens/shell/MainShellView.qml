import QtQuick
import QtQuick.Controls.Basic
import Velmora.Kit
import Velmora.Shell
import Velmora.Profiles
import Velmora.Settings

// Draws the main shell: the side rail and the page it selects, the loading view over both while
// the catalogue loads, and the shell's questions (sign out, leave, expiry). Left from a page's
// first control reaches the rail, Right from the rail goes back to the page.
FocusScope {
    id: root

    required property MainShell screen
    readonly property bool compact: Theme.isCompact(height)
    // Days of an expiry warning waiting for the next frame; -1 when none.
    property int pendingExpiryDays: -1
    // The shell's questions are made over the frames after the view shows: most sessions never
    // show them.
    readonly property LogoutConfirmDialog logoutDialog: logoutHolder.object as LogoutConfirmDialog
    readonly property ExitConfirmDialog exitDialog: exitHolder.object as ExitConfirmDialog

    function focusPage() {
        pageHolder.forceActiveFocus();
    }

    // Back from a screen opened over the shell (the player): the control that had the focus
    // takes it again.
    StackView.onActivated: forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    SideNavigationRail {
        id: rail

        objectName: "rail"
        height: parent.height
        windowHeight: root.height
        selectedPage: root.screen.selectedPage
        profileName: root.screen.activeProfile.name
        avatarUrl: root.screen.activeProfile.avatarUrl
        onPageActivated: index => root.screen.selectPage(index)
        Keys.onRightPressed: root.focusPage()
    }

    FocusScope {
        id: pageHolder

        anchors.left: rail.right
        anchors.right: parent.right
        height: parent.height
        focus: true

        Keys.onLeftPressed: rail.forceActiveFocus()

        Loader {
            id: pageLoader

            objectName: "page"
            anchors.fill: parent
            focus: true
            // Behind the loading view the page is made over several frames, so the frame that
            // first shows the shell does not also make it; it is complete long before the view
            // goes (and made at once if the loading ends first).
            asynchronous: root.screen.isLoading
        }
    }

    property real categoryChipScroll: 0

    // The view of each rail entry, made anew each time its entry is chosen; each is given its
    // page of the shell, and its sizes follow the window. The components stay unbound: a loader
    // cannot make a bound component in Qt 6.4.
    function componentOf(page) {
        switch (page) {
        case MainShell.SearchPage:
            return searchView;
        case MainShell.LivePage:
            return liveView;
        case MainShell.MoviesPage:
            return movieView;
        case MainShell.SeriesPage:
            return seriesView;
        case MainShell.FavoritesPage:
            return favoritesView;
        case MainShell.ProfilesPage:
            return profilesView;
        case MainShell.SettingsPage:
            return settingsView;
        default:
            return homeView;
        }
    }

    function showPage() {
        const component = componentOf(root.screen.selectedPage);
        if (pageLoader.sourceComponent === component)
            return;
        pageLoader.sourceComponent = component;
        // The search field takes the focus on every visit.
        if (component === searchView)
            pageHolder.forceActiveFocus();
    }

    Component.onCompleted: showPage()

    Connections {
        target: root.screen

        function onSelectedPageChanged() {
            root.showPage();
        }
    }

    // The components reach the view's root through its context.
    // qmllint disable unqualified
    Component {
        id: homeView

        HomeFeedView {
            objectName: "homePage"
            page: root.screen.home
            focus: true
            compact: root.compact
            windowWidth: root.width
            windowHeight: root.height
        }
    }

    Component {
        id: searchView

        CatalogueSearchView {
            objectName: "searchPage"
            page: root.screen.search
            focus: true
            compact: root.compact
            windowWidth: root.width
            windowHeight: root.height
        }
    }

    // The three browsers share one chip row position.
    component BrowserView: CategoryBrowserView {
        focus: true
        compact: root.compact
        windowWidth: root.width
        windowHeight: root.height
        chipScroll: root.categoryChipScroll
        onChipScrollMoved: position => root.categoryChipScroll = position
    }

    Component {
        id: liveView

        BrowserView {
            objectName: "liveBrowser"
            page: root.screen.liveBrowser
        }
    }

    Component {
        id: movieView

        BrowserView {
            objectName: "movieBrowser"
            page: root.screen.movieBrowser
        }
    }

    Component {
        id: seriesView

        BrowserView {
            objectName: "seriesBrowser"
            page: root.screen.seriesBrowser
        }
    }

    Component {
        id: favoritesView

        FavoritesShelfView {
            objectName: "favoritesPage"
            page: root.screen.favorites
            focus: true
            compact: root.compact
            windowWidth: root.width
            windowHeight: root.height
        }
    }

    Component {
        id: profilesView

        ProfilePickerView {
            objectName: "profilesPage"
            page: root.screen.profilePicker
            focus: true
            compact: root.compact
            windowWidth: root.width
            windowHeight: root.height
        }
    }

    Component {
        id: settingsView

        SettingsPanelView {
            objectName: "settingsPage"
            page: root.screen.settings
            focus: true
            compact: root.compact
            windowWidth: root.width
            windowHeight: root.height
        }
    }
    // qmllint enable unqualified

    ShellLoadingView {
        objectName: "loadingView"
        anchors.fill: parent
        visible: root.screen.isLoading
        loadProgress: root.screen.loadProgress
        logoUrl: root.screen.logoUrl
        // Keys must not reach rail or page behind it.
        focus: visible
        Keys.onPressed: event => event.accepted = event.key !== Qt.Key_Escape
                        && event.key !== Qt.Key_Backspace && event.key !== Qt.Key_Back
        onVisibleChanged: if (!visible) root.focusPage()
    }

    PreparedObject {
        id: logoutHolder

        owner: root
        component: LogoutConfirmDialog {
            id: question

            // Signing out: the sign-in screen takes the focus while this view goes.
            property bool leaving: false

            objectName: "logoutDialog"
            onAnswered: yes => {
                question.leaving = yes;
                root.screen.answerLogout(yes);
            }
            onClosed: if (!question.leaving) rail.forceActiveFocus() // qmllint disable unqualified
        }
    }

    PreparedObject {
        id: exitHolder

        owner: root
        component: ExitConfirmDialog {
            objectName: "exitDialog"
            onAnswered: yes => root.screen.answerExit(yes)
        }
    }

    PreparedObject {
        id: expiryHolder

        owner: root
        component: ExpiryWarningDialog {
            objectName: "expiryDialog"
        }
    }

    Connections {
        target: root.screen

        function onDialogsChanged() {
            if (root.screen.logoutConfirmationOpen && !(root.logoutDialog?.opened ?? false))
                (logoutHolder.get() as LogoutConfirmDialog).open();
            if (root.screen.exitConfirmationOpen && !(root.exitDialog?.opened ?? false))
                (exitHolder.get() as ExitConfirmDialog).open();
        }
        function onExpiryWarningDue(daysLeft) {
            root.pendingExpiryDays = daysLeft;
            root.Window.window?.update();
        }
    }

    // The warning opens once the frame after the answer has been drawn.
    Connections {
        target: root.Window.window
        enabled: root.pendingExpiryDays >= 0

        function onFrameSwapped() {
            const dialog = expiryHolder.get() as ExpiryWarningDialog;
            dialog.daysLeft = root.pendingExpiryDays;
            root.pendingExpiryDays = -1;
            dialog.open();
        }
    }
}
