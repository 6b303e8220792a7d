import QtQuick
import QtQuick.Layouts
import Tavuro

// The header with its chips over the catalogue list.
Item {
    id: tab

    signal openSearch
    signal toastRequested(string text)

    readonly property var stationsState: App.stations.state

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
            onGenreChosen: (name) => App.stations.chooseGenre(name)
            onCountryChosen: (name) => App.stations.chooseCountry(name)
            onSortChosen: (key) => App.stations.chooseSort(key)
            onClearAllRequested: App.stations.resetFilters()
        }

        StationList {
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: App.stationList
            count: tab.stationsState.count
            isLoading: tab.stationsState.isLoading
            hasError: tab.stationsState.hasError
            errorText: tab.stationsState.error
            hasMore: tab.stationsState.hasMore
            onRetryRequested: App.stations.reload()
            onMoreWanted: App.stations.loadMore()
            onRefreshRequested: App.stations.reload()
            onStationTapped: (station) => App.player.playStation(station)
            onToastRequested: (text) => tab.toastRequested(text)
        }
    }
}
