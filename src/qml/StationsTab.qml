import QtQuick
import QtQuick.Layouts
import Tavuro

// The header with its chips over the catalogue list.
Item {
    id: tab

    signal openSearch
    signal toastRequested(string text)

    readonly property var state: App.stations.state

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HomeHeader {
            Layout.fillWidth: true
            selectedGenre: tab.state.selectedGenre
            selectedCountry: tab.state.selectedCountry
            sortBy: tab.state.sortBy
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
            count: tab.state.count
            isLoading: tab.state.isLoading
            hasError: tab.state.hasError
            errorText: tab.state.error
            hasMore: tab.state.hasMore
            onRetryRequested: App.stations.reload()
            onMoreWanted: App.stations.loadMore()
            onRefreshRequested: App.stations.refresh()
            onStationTapped: (station) => App.play(station)
            onToastRequested: (text) => tab.toastRequested(text)
        }
    }
}
