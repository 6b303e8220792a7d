<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AnimatedPlayPauseButton</name>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
</context>
<context>
    <name>ApiService</name>
    <message>
        <source>Unexpected error: %1</source>
        <translation>Unerwarteter Fehler: %1</translation>
    </message>
    <message>
        <source>Failed to load stations</source>
        <translation>Sender konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Station not found</source>
        <translation>Sender nicht gefunden</translation>
    </message>
    <message>
        <source>Failed to load countries</source>
        <translation>Länder konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Failed to load genres</source>
        <translation>Genres konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>Failed to get now playing info</source>
        <translation>Der laufende Titel konnte nicht abgerufen werden</translation>
    </message>
    <message>
        <source>No metadata available</source>
        <translation>Keine Titelangaben verfügbar</translation>
    </message>
    <message>
        <source>Failed to vote</source>
        <translation>Abstimmen fehlgeschlagen</translation>
    </message>
    <message>
        <source>Connection timeout. Please check your internet connection.</source>
        <translation>Zeitüberschreitung der Verbindung. Bitte prüfe deine Internetverbindung.</translation>
    </message>
    <message>
        <source>Server took too long to respond.</source>
        <translation>Der Server hat zu lange nicht geantwortet.</translation>
    </message>
    <message>
        <source>Resource not found.</source>
        <translation>Nicht gefunden.</translation>
    </message>
    <message>
        <source>Server error. Please try again later.</source>
        <translation>Serverfehler. Bitte versuche es später erneut.</translation>
    </message>
    <message>
        <source>Server error: %1</source>
        <translation>Serverfehler: %1</translation>
    </message>
    <message>
        <source>Cannot connect to server. Please check if the server is running.</source>
        <translation>Keine Verbindung zum Server. Bitte prüfe, ob der Server läuft.</translation>
    </message>
    <message>
        <source>Network error: %1</source>
        <translation>Netzwerkfehler: %1</translation>
    </message>
</context>
<context>
    <name>AudioService</name>
    <message>
        <source>Playback error: %1</source>
        <translation>Wiedergabefehler: %1</translation>
    </message>
    <message>
        <source>Audio playback is not available: %1</source>
        <translation>Audiowiedergabe ist nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>Failed to play station: %1</source>
        <translation>Sender konnte nicht abgespielt werden: %1</translation>
    </message>
    <message>
        <source>Failed to pause playback: %1</source>
        <translation>Wiedergabe konnte nicht angehalten werden: %1</translation>
    </message>
    <message>
        <source>Failed to resume playback: %1</source>
        <translation>Wiedergabe konnte nicht fortgesetzt werden: %1</translation>
    </message>
    <message>
        <source>Failed to stop playback: %1</source>
        <translation>Wiedergabe konnte nicht gestoppt werden: %1</translation>
    </message>
</context>
<context>
    <name>BottomNavigationBar</name>
    <message>
        <source>Stations</source>
        <translation>Sender</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>ConfirmDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CreditLine</name>
    <message>
        <source>by </source>
        <translation>von </translation>
    </message>
    <message>
        <source>by Tavuro</source>
        <translation>von Tavuro</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s web site</source>
        <translation>Öffnet die Website des Herstellers</translation>
    </message>
</context>
<context>
    <name>FavoriteRows</name>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Loading favorites…</source>
        <translation>Favoriten werden geladen…</translation>
    </message>
    <message>
        <source>No favorites yet: tap the heart icon on a station</source>
        <translation>Noch keine Favoriten: Tippe bei einem Sender auf das Herz</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
</context>
<context>
    <name>FavoritesNotifier</name>
    <message>
        <source>Failed to load favorite stations: %1</source>
        <translation>Favoriten konnten nicht geladen werden: %1</translation>
    </message>
</context>
<context>
    <name>FavoritesPlaceholder</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No favorites yet</source>
        <translation>Noch keine Favoriten</translation>
    </message>
    <message>
        <source>Add stations to your favorites
by tapping the heart icon</source>
        <translation>Füge Sender zu deinen Favoriten hinzu,
indem du auf das Herz tippst</translation>
    </message>
    <message>
        <source>Add a station of your own</source>
        <translation>Eigenen Sender hinzufügen</translation>
    </message>
</context>
<context>
    <name>FavoritesScreen</name>
    <message>
        <source>Favorites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Stations of your own and playlists</source>
        <translation>Eigene Sender und Wiedergabelisten</translation>
    </message>
    <message>
        <source>Add a station…</source>
        <translation>Sender hinzufügen…</translation>
    </message>
    <message>
        <source>Import playlist…</source>
        <translation>Wiedergabeliste importieren…</translation>
    </message>
    <message>
        <source>Export playlist…</source>
        <translation>Wiedergabeliste exportieren…</translation>
    </message>
    <message>
        <source>Offline: this list may be out of date</source>
        <translation>Offline: Diese Liste ist vielleicht nicht aktuell</translation>
    </message>
    <message>
        <source>Remove %1?</source>
        <translation>%1 entfernen?</translation>
    </message>
    <message>
        <source>Its name and address are removed from this computer.</source>
        <translation>Name und Adresse werden von diesem Computer entfernt.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Removed %1</source>
        <translation>%1 entfernt</translation>
    </message>
</context>
<context>
    <name>FileChooser</name>
    <message>
        <source>Export playlist</source>
        <translation>Wiedergabeliste exportieren</translation>
    </message>
    <message>
        <source>Import playlist</source>
        <translation>Wiedergabeliste importieren</translation>
    </message>
    <message>
        <source>Playlists (*.m3u *.m3u8)</source>
        <translation>Wiedergabelisten (*.m3u *.m3u8)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>FilterChip</name>
    <message>
        <source>%1 filter</source>
        <translation>Filter %1</translation>
    </message>
    <message>
        <source>Press Delete to clear this filter</source>
        <translation>Entf drücken, um diesen Filter zu löschen</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>Filter löschen</translation>
    </message>
    <message numerus="yes">
        <source>%n stations</source>
        <translation>
            <numerusform>%n Sender</numerusform>
            <numerusform>%n Sender</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Format</name>
    <message>
        <source>Favorites + Popular</source>
        <translation>Favoriten + Beliebt</translation>
    </message>
    <message>
        <source>Popular</source>
        <translation>Beliebt</translation>
    </message>
    <message>
        <source>Top Rated</source>
        <translation>Bestbewertet</translation>
    </message>
    <message>
        <source>A-Z</source>
        <translation>A–Z</translation>
    </message>
</context>
<context>
    <name>HistoryScreen</name>
    <message>
        <source>Song history</source>
        <translation>Titelverlauf</translation>
    </message>
    <message>
        <source>Copied to clipboard</source>
        <translation>In die Zwischenablage kopiert</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Verlauf löschen</translation>
    </message>
    <message>
        <source>No songs yet</source>
        <translation>Noch keine Titel</translation>
    </message>
    <message>
        <source>The stations you play and the titles you hear appear here.</source>
        <translation>Hier erscheinen die Sender, die du spielst, und die Titel, die du hörst.</translation>
    </message>
    <message>
        <source>Songs heard</source>
        <translation>Gehörte Titel</translation>
    </message>
    <message>
        <source>%1 by %2, on %3, %4</source>
        <translation>%1 von %2, auf %3, %4</translation>
    </message>
    <message>
        <source>%1, on %2, %3</source>
        <translation>%1, auf %2, %3</translation>
    </message>
    <message>
        <source>Press Enter to copy the title</source>
        <translation>Eingabetaste drücken, um den Titel zu kopieren</translation>
    </message>
    <message>
        <source>Copy title</source>
        <translation>Titel kopieren</translation>
    </message>
    <message>
        <source>Clear history?</source>
        <translation>Verlauf löschen?</translation>
    </message>
    <message>
        <source>This removes every station and song from the history. Your favorites stay.</source>
        <translation>Damit werden alle Sender und Titel aus dem Verlauf entfernt. Deine Favoriten bleiben.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>History cleared</source>
        <translation>Verlauf gelöscht</translation>
    </message>
</context>
<context>
    <name>HlsReader</name>
    <message>
        <source>its segments are encrypted</source>
        <translation>seine Segmente sind verschlüsselt</translation>
    </message>
    <message>
        <source>its segments are fragmented MP4</source>
        <translation>seine Segmente sind fragmentiertes MP4</translation>
    </message>
    <message>
        <source>its playlist names an address that is not a web stream</source>
        <translation>seine Playlist nennt eine Adresse, die kein Webstream ist</translation>
    </message>
    <message>
        <source>the stream ended</source>
        <translation>der Stream ist zu Ende</translation>
    </message>
</context>
<context>
    <name>HomeHeader</name>
    <message>
        <source>Radio Stations</source>
        <translation>Radiosender</translation>
    </message>
    <message>
        <source>Search stations</source>
        <translation>Sender suchen</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Choose a genre</source>
        <translation>Genre wählen</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Choose a country</source>
        <translation>Land wählen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle löschen</translation>
    </message>
</context>
<context>
    <name>HomeScreen</name>
    <message>
        <source>Radio Stations</source>
        <translation>Radiosender</translation>
    </message>
    <message>
        <source>This station is not reachable right now</source>
        <translation>Dieser Sender ist gerade nicht erreichbar</translation>
    </message>
</context>
<context>
    <name>KeepAwake</name>
    <message>
        <source>Playing a radio station</source>
        <translation>Ein Radiosender läuft</translation>
    </message>
</context>
<context>
    <name>LicencesScreen</name>
    <message>
        <source>Open-source licences</source>
        <translation>Open-Source-Lizenzen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Licence texts</source>
        <translation>Lizenztexte</translation>
    </message>
</context>
<context>
    <name>MiniPlayer</name>
    <message>
        <source>Now playing: %1, %2</source>
        <translation>Läuft gerade: %1, %2</translation>
    </message>
    <message>
        <source>Opens the player</source>
        <translation>Öffnet den Player</translation>
    </message>
    <message>
        <source>Reconnecting…</source>
        <translation>Verbinde neu…</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
</context>
<context>
    <name>MpvStreamPlayer</name>
    <message>
        <source>Audio playback is not available: %1</source>
        <translation>Audiowiedergabe ist nicht verfügbar: %1</translation>
    </message>
    <message>
        <source>Unsupported stream address (only http and https streams play)</source>
        <translation>Nicht unterstützte Streamadresse (nur http- und https-Streams werden abgespielt)</translation>
    </message>
    <message>
        <source>Stream did not open in time</source>
        <translation>Der Stream hat sich nicht rechtzeitig geöffnet</translation>
    </message>
    <message>
        <source>Playback stopped</source>
        <translation>Wiedergabe gestoppt</translation>
    </message>
    <message>
        <source>No audio output device could be opened (%1)</source>
        <translation>Kein Audioausgabegerät ließ sich öffnen (%1)</translation>
    </message>
</context>
<context>
    <name>OwnStationDialog</name>
    <message>
        <source>Added %1</source>
        <translation>%1 hinzugefügt</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>Add a station</source>
        <translation>Sender hinzufügen</translation>
    </message>
    <message>
        <source>Edit station</source>
        <translation>Sender bearbeiten</translation>
    </message>
    <message>
        <source>Any web radio stream: it stays on this computer and is never sent to the catalogue.</source>
        <translation>Jeder Webradio-Stream: Er bleibt auf diesem Computer und wird nie an den Katalog gesendet.</translation>
    </message>
    <message>
        <source>Station name</source>
        <translation>Sendername</translation>
    </message>
    <message>
        <source>Stream address (https://…)</source>
        <translation>Streamadresse (https://…)</translation>
    </message>
    <message>
        <source>Stream address</source>
        <translation>Streamadresse</translation>
    </message>
    <message>
        <source>Trying the stream…</source>
        <translation>Stream wird getestet…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>OwnStationRow</name>
    <message>
        <source>%1, your station, %2, playing</source>
        <translation>%1, dein Sender, %2, läuft</translation>
    </message>
    <message>
        <source>%1, your station, %2, current station</source>
        <translation>%1, dein Sender, %2, aktueller Sender</translation>
    </message>
    <message>
        <source>%1, your station, %2</source>
        <translation>%1, dein Sender, %2</translation>
    </message>
    <message>
        <source>Press Enter to play; Right arrow for Edit and Remove</source>
        <translation>Eingabetaste zum Abspielen; Pfeil nach rechts für Bearbeiten und Entfernen</translation>
    </message>
    <message>
        <source>Your station</source>
        <translation>Dein Sender</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
</context>
<context>
    <name>OwnStationsController</name>
    <message>
        <source>This station is no longer in your list</source>
        <translation>Dieser Sender ist nicht mehr in deiner Liste</translation>
    </message>
    <message>
        <source>Enter the station&apos;s name</source>
        <translation>Gib den Namen des Senders ein</translation>
    </message>
    <message>
        <source>This address is already one of your stations</source>
        <translation>Diese Adresse gehört schon zu deinen Sendern</translation>
    </message>
    <message>
        <source>Your list is full: remove a station first</source>
        <translation>Deine Liste ist voll: Entferne zuerst einen Sender</translation>
    </message>
    <message>
        <source>This address did not play: %1</source>
        <translation>Diese Adresse ließ sich nicht abspielen: %1</translation>
    </message>
    <message>
        <source>The station could not be saved</source>
        <translation>Der Sender konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Tavuro Radio stations.m3u</source>
        <translation>Tavuro Radio Sender.m3u</translation>
    </message>
    <message>
        <source>The playlist could not be saved: %1</source>
        <translation>Die Wiedergabeliste konnte nicht gespeichert werden: %1</translation>
    </message>
    <message numerus="yes">
        <source>Exported %n stations to %1</source>
        <translation>
            <numerusform>%n Sender nach %1 exportiert</numerusform>
            <numerusform>%n Sender nach %1 exportiert</numerusform>
        </translation>
    </message>
    <message>
        <source>The playlist could not be opened: %1</source>
        <translation>Die Wiedergabeliste konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>This file is too large to be a playlist</source>
        <translation>Diese Datei ist zu groß für eine Wiedergabeliste</translation>
    </message>
    <message>
        <source>This playlist has no stations</source>
        <translation>Diese Wiedergabeliste enthält keine Sender</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n stations</source>
        <translation>
            <numerusform>%n Sender importiert</numerusform>
            <numerusform>%n Sender importiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries left out (not web addresses), the first: %1</source>
        <translation>
            <numerusform>%n Eintrag ausgelassen (keine Webadresse): %1</numerusform>
            <numerusform>%n Einträge ausgelassen (keine Webadressen), der erste: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n did not fit: your list is full</source>
        <translation>
            <numerusform>%n passte nicht mehr: Deine Liste ist voll</numerusform>
            <numerusform>%n passten nicht mehr: Deine Liste ist voll</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n could not be saved: %1</source>
        <translation>
            <numerusform>%n konnte nicht gespeichert werden: %1</numerusform>
            <numerusform>%n konnten nicht gespeichert werden: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>only the first %1 entries were read</source>
        <translation>nur die ersten %1 Einträge wurden gelesen</translation>
    </message>
    <message numerus="yes">
        <source>%n were already in your lists</source>
        <translation>
            <numerusform>%n war schon in deinen Listen</numerusform>
            <numerusform>%n waren schon in deinen Listen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OwnStationsSection</name>
    <message>
        <source>Your stations</source>
        <translation>Deine Sender</translation>
    </message>
    <message>
        <source>Add a station of your own</source>
        <translation>Eigenen Sender hinzufügen</translation>
    </message>
</context>
<context>
    <name>PlayerControls</name>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Loading</source>
        <translation>Wird geladen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
</context>
<context>
    <name>PlayerScreen</name>
    <message>
        <source>Now Playing</source>
        <translation>Läuft gerade</translation>
    </message>
    <message>
        <source>Stops in %1</source>
        <translation>Stoppt in %1</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Close player</source>
        <translation>Player schließen</translation>
    </message>
    <message>
        <source>Sleep timer, %1</source>
        <translation>Schlaftimer, %1</translation>
    </message>
    <message>
        <source>Sleep timer</source>
        <translation>Schlaftimer</translation>
    </message>
    <message>
        <source>Cancel timer</source>
        <translation>Timer abbrechen</translation>
    </message>
    <message>
        <source>Song history</source>
        <translation>Titelverlauf</translation>
    </message>
    <message>
        <source>Voted</source>
        <translation>Abgestimmt</translation>
    </message>
    <message>
        <source>Vote</source>
        <translation>Abstimmen</translation>
    </message>
    <message>
        <source>Thanks for voting!</source>
        <translation>Danke für deine Stimme!</translation>
    </message>
    <message>
        <source>Copy stream address</source>
        <translation>Streamadresse kopieren</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Stream address copied</source>
        <translation>Streamadresse kopiert</translation>
    </message>
    <message>
        <source>Link copied to clipboard!</source>
        <translation>Link in die Zwischenablage kopiert!</translation>
    </message>
    <message>
        <source>Remove from favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Artwork</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>Stream: %1</source>
        <translation>Stream: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message>
        <source>Recording: %1</source>
        <translation>Aufnahme: %1</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
</context>
<context>
    <name>RecentStationsStrip</name>
    <message>
        <source>Recently played stations</source>
        <translation>Zuletzt gespielte Sender</translation>
    </message>
    <message>
        <source>%1, current station</source>
        <translation>%1, aktueller Sender</translation>
    </message>
    <message>
        <source>Press Enter to play it</source>
        <translation>Eingabetaste zum Abspielen</translation>
    </message>
</context>
<context>
    <name>Recorder</name>
    <message>
        <source>Recording stopped: the sleep timer ended</source>
        <translation>Aufnahme beendet: Der Schlaftimer ist abgelaufen</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnehmen</translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation>Aufnahme beenden</translation>
    </message>
    <message>
        <source>Play a station to record it</source>
        <translation>Spiele einen Sender ab, um ihn aufzunehmen</translation>
    </message>
    <message>
        <source>This station&apos;s stream cannot be recorded</source>
        <translation>Der Stream dieses Senders lässt sich nicht aufnehmen</translation>
    </message>
    <message>
        <source>Recording into %1</source>
        <translation>Aufnahme nach %1</translation>
    </message>
    <message>
        <source>Recording stopped</source>
        <translation>Aufnahme beendet</translation>
    </message>
    <message>
        <source>Recording stopped: another station was chosen</source>
        <translation>Aufnahme beendet: Ein anderer Sender wurde gewählt</translation>
    </message>
    <message>
        <source>Recording stopped with the player</source>
        <translation>Aufnahme mit der Wiedergabe beendet</translation>
    </message>
    <message>
        <source>Recordings folder</source>
        <translation>Aufnahmeordner</translation>
    </message>
</context>
<context>
    <name>RecordingsFolderRow</name>
    <message>
        <source>Recordings folder</source>
        <translation>Aufnahmeordner</translation>
    </message>
    <message>
        <source>Change…</source>
        <translation>Ändern…</translation>
    </message>
    <message>
        <source>Change recordings folder</source>
        <translation>Aufnahmeordner ändern</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
    <message>
        <source>Open recordings folder</source>
        <translation>Aufnahmeordner öffnen</translation>
    </message>
</context>
<context>
    <name>SaveProblems</name>
    <message>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <source>its folder could not be made</source>
        <translation>der Ordner ließ sich nicht anlegen</translation>
    </message>
    <message>
        <source>the folder cannot be written</source>
        <translation>in den Ordner kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>Konnte %1 nicht speichern: %2</translation>
    </message>
    <message>
        <source>your stations</source>
        <translation>deine Sender</translation>
    </message>
    <message>
        <source>your favorites</source>
        <translation>deine Favoriten</translation>
    </message>
    <message>
        <source>your votes</source>
        <translation>deine Stimmen</translation>
    </message>
    <message>
        <source>your settings</source>
        <translation>deine Einstellungen</translation>
    </message>
    <message>
        <source>the recently played stations</source>
        <translation>die zuletzt gespielten Sender</translation>
    </message>
    <message>
        <source>the song history</source>
        <translation>den Titelverlauf</translation>
    </message>
    <message>
        <source>the stations&apos; volumes</source>
        <translation>die Lautstärken der Sender</translation>
    </message>
</context>
<context>
    <name>SearchScreen</name>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Search stations...</source>
        <translation>Sender suchen...</translation>
    </message>
    <message>
        <source>Search stations</source>
        <translation>Sender suchen</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Suche löschen</translation>
    </message>
    <message>
        <source>Search for radio stations</source>
        <translation>Nach Radiosendern suchen</translation>
    </message>
    <message>
        <source>No stations found for &quot;%1&quot;</source>
        <translation>Keine Sender gefunden für „%1“</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Suchergebnisse</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Playback</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Play on start</source>
        <translation>Beim Start abspielen</translation>
    </message>
    <message>
        <source>Automatically play last station when app starts</source>
        <translation>Den letzten Sender beim Start der App automatisch abspielen</translation>
    </message>
    <message>
        <source>Even out loudness</source>
        <translation>Lautheit angleichen</translation>
    </message>
    <message>
        <source>Play every station at the same loudness</source>
        <translation>Jeden Sender gleich laut abspielen</translation>
    </message>
    <message>
        <source>Keep the computer awake while playing</source>
        <translation>Computer bei Wiedergabe wach halten</translation>
    </message>
    <message>
        <source>The computer does not go to sleep while a station plays</source>
        <translation>Der Computer schläft nicht ein, solange ein Sender läuft</translation>
    </message>
    <message>
        <source>Song notifications</source>
        <translation>Titelbenachrichtigungen</translation>
    </message>
    <message>
        <source>Show each new song while the window is in the background</source>
        <translation>Jeden neuen Titel zeigen, während das Fenster im Hintergrund ist</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Start with Windows</source>
        <translation>Mit Windows starten</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Launch app when Windows starts</source>
        <translation>App beim Start von Windows öffnen</translation>
    </message>
    <message>
        <source>Launch app when you log in</source>
        <translation>App bei deiner Anmeldung öffnen</translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Minimize to system tray instead of taskbar</source>
        <translation>In den Infobereich statt in die Taskleiste minimieren</translation>
    </message>
    <message>
        <source>Close to tray</source>
        <translation>In den Infobereich schließen</translation>
    </message>
    <message>
        <source>Minimize to tray when closing window</source>
        <translation>Beim Schließen des Fensters in den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Clear favorites</source>
        <translation>Favoriten löschen</translation>
    </message>
    <message>
        <source>Remove all favorite stations</source>
        <translation>Alle Favoriten entfernen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Made by</source>
        <translation>Entwickelt von</translation>
    </message>
    <message>
        <source>Clear favorites?</source>
        <translation>Favoriten löschen?</translation>
    </message>
    <message>
        <source>This will remove all stations from your favorites list. This action cannot be undone.</source>
        <translation>Damit werden alle Sender aus deiner Favoritenliste entfernt. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Favorites cleared</source>
        <translation>Favoriten gelöscht</translation>
    </message>
    <message>
        <source>Open-source licences</source>
        <translation>Open-Source-Lizenzen</translation>
    </message>
    <message>
        <source>The software this app is built with, and its licences</source>
        <translation>Die Software, mit der diese App gebaut ist, und ihre Lizenzen</translation>
    </message>
</context>
<context>
    <name>SongFile</name>
    <message>
        <source>Too many files of the same name</source>
        <translation>Zu viele Dateien mit demselben Namen</translation>
    </message>
</context>
<context>
    <name>SongFileName</name>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>(partial)</source>
        <translation>(unvollständig)</translation>
    </message>
</context>
<context>
    <name>SortChip</name>
    <message>
        <source>Sort: %1</source>
        <translation>Sortierung: %1</translation>
    </message>
</context>
<context>
    <name>SoundOutput</name>
    <message>
        <source>%1 is not connected: playing on the system default</source>
        <translation>%1 ist nicht verbunden: Wiedergabe über den Systemstandard</translation>
    </message>
    <message>
        <source>Playing on %1 again</source>
        <translation>Wiedergabe wieder über %1</translation>
    </message>
    <message>
        <source>System default</source>
        <translation>Systemstandard</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (nicht verbunden)</translation>
    </message>
</context>
<context>
    <name>SoundOutputRow</name>
    <message>
        <source>Sound output</source>
        <translation>Tonausgabe</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Internet Radio Player</source>
        <translation>Internetradio-Player</translation>
    </message>
</context>
<context>
    <name>StationList</name>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>No stations found</source>
        <translation>Keine Sender gefunden</translation>
    </message>
    <message>
        <source>Stations</source>
        <translation>Sender</translation>
    </message>
</context>
<context>
    <name>StationTile</name>
    <message>
        <source>%1, playing</source>
        <translation>%1, läuft</translation>
    </message>
    <message>
        <source>%1, current station</source>
        <translation>%1, aktueller Sender</translation>
    </message>
    <message>
        <source>Thanks for voting!</source>
        <translation>Danke für deine Stimme!</translation>
    </message>
    <message>
        <source>Copy link</source>
        <translation>Link kopieren</translation>
    </message>
    <message>
        <source>Link copied to clipboard!</source>
        <translation>Link in die Zwischenablage kopiert!</translation>
    </message>
    <message>
        <source>Remove from favorites</source>
        <translation>Aus Favoriten entfernen</translation>
    </message>
    <message>
        <source>Add to favorites</source>
        <translation>Zu Favoriten hinzufügen</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Verschieben</translation>
    </message>
    <message>
        <source>Drag, or press Ctrl+Up or Ctrl+Down, to move this station</source>
        <translation>Ziehen oder Strg+Pfeil nach oben/unten drücken, um diesen Sender zu verschieben</translation>
    </message>
</context>
<context>
    <name>StreamAddress</name>
    <message>
        <source>Enter the stream&apos;s address</source>
        <translation>Gib die Adresse des Streams ein</translation>
    </message>
    <message>
        <source>This address is too long</source>
        <translation>Diese Adresse ist zu lang</translation>
    </message>
    <message>
        <source>Enter the whole address, starting with http:// or https://</source>
        <translation>Gib die ganze Adresse ein, beginnend mit http:// oder https://</translation>
    </message>
    <message>
        <source>Files on this computer cannot be added: enter a web address (http:// or https://)</source>
        <translation>Dateien auf diesem Computer lassen sich nicht hinzufügen: Gib eine Webadresse ein (http:// oder https://)</translation>
    </message>
    <message>
        <source>Only web addresses (http:// or https://) can be added</source>
        <translation>Nur Webadressen (http:// oder https://) lassen sich hinzufügen</translation>
    </message>
    <message>
        <source>This is not a valid web address</source>
        <translation>Das ist keine gültige Webadresse</translation>
    </message>
</context>
<context>
    <name>StreamRecorder</name>
    <message>
        <source>Recording stopped after 3 hours</source>
        <translation>Aufnahme nach 3 Stunden beendet</translation>
    </message>
    <message>
        <source>Recording stopped: less than 200 MB free on the disk of the recordings folder</source>
        <translation>Aufnahme beendet: Weniger als 200 MB frei auf dem Datenträger des Aufnahmeordners</translation>
    </message>
    <message>
        <source>Recording stopped: the file could not be written (%1). What was written is kept, marked partial</source>
        <translation>Aufnahme beendet: Die Datei ließ sich nicht schreiben (%1). Was geschrieben wurde, bleibt erhalten, als unvollständig markiert</translation>
    </message>
    <message>
        <source>Recording stopped: the recordings folder cannot be written (%1)</source>
        <translation>Aufnahme beendet: In den Aufnahmeordner kann nicht geschrieben werden (%1)</translation>
    </message>
    <message>
        <source>Recording stopped: the stream could not be recorded (%1)</source>
        <translation>Aufnahme beendet: Der Stream ließ sich nicht aufnehmen (%1)</translation>
    </message>
    <message>
        <source>not an audio stream: %1</source>
        <translation>kein Audiostream: %1</translation>
    </message>
    <message>
        <source>the stream ended</source>
        <translation>der Stream ist zu Ende</translation>
    </message>
    <message>
        <source>its playlist names no web stream that can be recorded</source>
        <translation>seine Playlist nennt keinen Webstream, der aufgenommen werden kann</translation>
    </message>
    <message>
        <source>its segments are in a format that cannot be recorded</source>
        <translation>seine Segmente haben ein Format, das nicht aufgenommen werden kann</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Play/Pause</source>
        <translation>Abspielen/Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message numerus="yes">
        <source>Sleep in %n minutes</source>
        <translation>
            <numerusform>In %n Minute ausschalten</numerusform>
            <numerusform>In %n Minuten ausschalten</numerusform>
        </translation>
    </message>
    <message>
        <source>Cancel sleep timer</source>
        <translation>Schlaftimer abbrechen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>VolumePopup</name>
    <message>
        <source>Full volume</source>
        <translation>Volle Lautstärke</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
</context>
<context>
    <name>VolumeSlider</name>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Unmute</source>
        <translation>Ton an</translation>
    </message>
</context>
<context>
    <name>VolumeSliderCompact</name>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
</context>
<context>
    <name>VolumeTrackSlider</name>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
</context>
<context>
    <name>VoteButton</name>
    <message>
        <source>Vote</source>
        <translation>Abstimmen</translation>
    </message>
    <message>
        <source>Voted</source>
        <translation>Abgestimmt</translation>
    </message>
    <message numerus="yes">
        <source>%n votes</source>
        <translation>
            <numerusform>%n Stimme</numerusform>
            <numerusform>%n Stimmen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>VotesNotifier</name>
    <message>
        <source>Failed to vote</source>
        <translation>Abstimmen fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>WindowsService</name>
    <message>
        <source>● Recording</source>
        <translation>● Aufnahme</translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Nothing playing</source>
        <translation>Es läuft nichts</translation>
    </message>
    <message>
        <source>Choose a station to listen to it here.</source>
        <translation>Wähle einen Sender, um ihn hier zu hören.</translation>
    </message>
</context>
</TS>
