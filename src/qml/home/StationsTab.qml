import QtQuick
import QtQuick.Layouts
import Tavuro

// The header with its chips over the catalogue list.
Item {
    id: tab

    signal openSearch
    signal toastRequested(string text)

    readonly property var stationsState: App.stations.state

    function scrollState() { return stationList.scrollState() }
    function restoreScroll(y) { stationList.restoreScroll(y) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HomeHeader {
            Layout.fillWidth: true
            selectedGenre: tab.stationsState.selectedGenre
            selectedCountry: tab.stationsState.selectedCountry
            sortBy: tab.stationsState.sortBy
            genres: App.genres.loading ? [] : App.genres.items
            countries: App.countries.loading ? [] : App.countries.items
            onSearchRequested: tab.openSearch()
            onGenreChosen: (name) => App.stations.requestSetGenre(name)
            onCountryChosen: (name) => App.stations.requestSetCountry(name)
            onSortChosen: (key) => App.stations.requestSetSort(key)
            onClearAllRequested: App.stations.clearFilters()
        }

        StationList {
            id: stationList

            Layout.fillWidth: true
            Layout.fillHeight: true
            model: App.stationList
            count: tab.stationsState.count
            isLoading: tab.stationsState.isLoading
            hasError: tab.stationsState.hasError
            errorText: tab.stationsState.error
            hasMore: tab.stationsState.hasMore
            onRetryRequested: App.stations.requestRefresh()
            onMoreWanted: App.stations.requestLoadStations()
            onRefreshRequested: App.stations.requestRefresh()
            onStationTapped: (station) => App.player.requestPlay(station)
            onToastRequested: (text) => tab.toastRequested(text)
        }
    }
}
