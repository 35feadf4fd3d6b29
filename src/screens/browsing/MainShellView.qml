pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora.Components
import Velmora.Browsing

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

    // The settings page comes with its own screen; until then its entry shows the home page.
    // Each page is made anew when it is shown.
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

    // Pages get the shell when they are made; their sizes follow the window.
    property string pageName

    property real categoryChipScroll: 0

    function showPage() {
        const page = root.screen.selectedPage;
        const names = {
            [MainShell.SearchPage]: "searchPage",
            [MainShell.LivePage]: "liveBrowser",
            [MainShell.MoviesPage]: "movieBrowser",
            [MainShell.SeriesPage]: "seriesBrowser",
            [MainShell.FavoritesPage]: "favoritesPage",
            [MainShell.ProfilesPage]: "profilesPage",
            [MainShell.SettingsPage]: "settingsPage"
        };
        const name = names[page] || "homePage";
        if (name === root.pageName)
            return;
        root.pageName = name;
        const files = {
            "searchPage": "SearchPage.qml",
            "favoritesPage": "FavoritesPage.qml",
            "profilesPage": "qrc:/qt/qml/Velmora/Entry/ProfilePickerPage.qml",
            "settingsPage": "qrc:/qt/qml/Velmora/Entry/SettingsPage.qml",
            "homePage": "HomeScreen.qml"
        };
        const properties = {
            "objectName": name,
            "focus": true,
            "shell": root.screen,
            "compact": root.compact,
            "windowWidth": root.width,
            "windowHeight": root.height
        };
        let file = files[name];
        // The profile and settings pages are entry's: they draw the shell's picker and settings,
        // not the shell.
        if (name === "profilesPage") {
            delete properties.shell;
            properties.picker = root.screen.profilePicker;
        } else if (name === "settingsPage") {
            delete properties.shell;
            properties.settings = root.screen.settings;
        }
        if (!file) {
            file = "CategoryBrowserPage.qml";
            properties.browser = page === MainShell.LivePage ? MainShell.LiveBrowser
                               : page === MainShell.MoviesPage ? MainShell.MovieBrowser
                               : MainShell.SeriesBrowser;
            properties.chipScroll = root.categoryChipScroll;
        }
        pageLoader.setSource(Qt.resolvedUrl(file), properties);
        // The search field takes the focus on every visit.
        if (page === MainShell.SearchPage)
            pageHolder.forceActiveFocus();
    }

    // One chip row position for the three browsers.
    Connections {
        target: pageLoader.item
        ignoreUnknownSignals: true

        function onChipScrollMoved(position) {
            root.categoryChipScroll = position;
        }
    }

    Component.onCompleted: showPage()

    Connections {
        target: root.screen

        function onSelectedPageChanged() {
            root.showPage();
        }
    }

    Binding {
        target: pageLoader.item
        property: "compact"
        value: root.compact
        when: pageLoader.item !== null
    }
    Binding {
        target: pageLoader.item
        property: "windowWidth"
        value: root.width
        when: pageLoader.item !== null
    }
    Binding {
        target: pageLoader.item
        property: "windowHeight"
        value: root.height
        when: pageLoader.item !== null
    }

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
            onClosed: if (!question.leaving) rail.forceActiveFocus()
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
