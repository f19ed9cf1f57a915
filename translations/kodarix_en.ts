<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="nl">
<context>
    <name>AddressDialog</name>
    <message>
        <source>Uit: zet &quot;Bereikbaar via internet&quot; aan.</source>
        <translation>Off: switch on &quot;Reachable from the internet&quot;.</translation>
    </message>
    <message>
        <source>De router opent de poort zodra deze kopie luistert.</source>
        <translation>The router opens the port as soon as this copy listens.</translation>
    </message>
    <message>
        <source>De router wordt gevraagd de poort te openen...</source>
        <translation>Asking the router to open the port...</translation>
    </message>
    <message>
        <source>Geen router gevonden die poorten openzet (UPnP/NAT-PMP).</source>
        <translation>No router found that opens ports (UPnP/NAT-PMP).</translation>
    </message>
    <message>
        <source>De router weigert: %1.</source>
        <translation>The router refuses: %1.</translation>
    </message>
    <message>
        <source>De router heeft poort %1 geopend, maar noemt zijn adres niet.</source>
        <translation>The router opened port %1, but does not give its address.</translation>
    </message>
    <message>
        <source>Mijn adres</source>
        <translation>My address</translation>
    </message>
    <message>
        <source>Geef de andere speler een van deze adressen; hij kiest &quot;Verbinden...&quot; en vult het in.</source>
        <translation>Give the other player one of these addresses; they choose &quot;Connect...&quot; and enter it.</translation>
    </message>
    <message>
        <source>Via internet</source>
        <translation>Over the internet</translation>
    </message>
    <message>
        <source>In dit netwerk</source>
        <translation>On this network</translation>
    </message>
    <message>
        <source>Deze kopie luistert niet: niemand kan nu verbinden.</source>
        <translation>This copy is not listening: nobody can connect now.</translation>
    </message>
    <message>
        <source>Deze computer heeft geen netwerkadres.</source>
        <translation>This computer has no network address.</translation>
    </message>
    <message>
        <source>Een IPv6-adres is zonder router bereikbaar, maar een firewall kan de poort nog tegenhouden.</source>
        <translation>An IPv6 address is reachable without a router, but a firewall may still block the port.</translation>
    </message>
    <message>
        <source>Deze kopie luistert op poort %1.</source>
        <translation>This copy listens on port %1.</translation>
    </message>
    <message>
        <source>Kopieer</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Kopieer %1</source>
        <translation>Copy %1</translation>
    </message>
    <message>
        <source>De router noemt %1 als adres, maar dat heeft geen andere computer; van buiten is deze computer zo niet bereikbaar.</source>
        <translation>The router gives %1 as its address, but no other computer has it; from outside this computer cannot be reached this way.</translation>
    </message>
    <message>
        <source>De router noemt %1 als adres: de router zit zelf achter een andere router; van buiten is deze computer zo niet bereikbaar.</source>
        <translation>The router gives %1 as its address: the router itself sits behind another router; from outside this computer cannot be reached this way.</translation>
    </message>
    <message>
        <source>Deze router opent de poort alleen voor altijd: het spel sluit hem weer als het stopt met luisteren of sluit, maar eindigt het onverwacht, sluit hem dan in de router zelf.</source>
        <translation>This router opens the port only for good: the game closes it again when it stops listening or closes, but should it end unexpectedly, close it in the router itself.</translation>
    </message>
    <message>
        <source>Het spel heeft te veel bestanden open om de router te vragen; het vraagt het opnieuw zodra er een dicht is.</source>
        <translation>The game has too many files open to ask the router; it asks again as soon as one is closed.</translation>
    </message>
    <message>
        <source>Het spel heeft te veel bestanden open om de netwerkadressen te lezen; sluit dit venster en open het later opnieuw.</source>
        <translation>The game has too many files open to read the network addresses; close this window and open it again later.</translation>
    </message>
    <message>
        <source>&amp;Weigeren</source>
        <translation>&amp;Refuse</translation>
    </message>
    <message>
        <source>Verbreekt de verbinding en laat dat adres een minuut niet toe; deze kopie blijft luisteren.</source>
        <translation>Ends the connection and keeps that address out for a minute; this copy goes on listening.</translation>
    </message>
    <message>
        <source>Weigeren</source>
        <translation>Refuse</translation>
    </message>
    <message>
        <source>Weiger %1</source>
        <translation>Refuse %1</translation>
    </message>
    <message>
        <source>Verbonden: %1</source>
        <translation>Connected: %1</translation>
    </message>
    <message>
        <source>%1 een minuut geweigerd.</source>
        <translation>%1 refused for a minute.</translation>
    </message>
    <message>
        <source>Niemand verbonden.</source>
        <translation>Nobody connected.</translation>
    </message>
    <message>
        <source>De tijd die de router de poort gaf (%1 s) is om; het spel vraagt hem opnieuw.</source>
        <translation>The time the router gave the port (%1 s) is up; the game asks for it again.</translation>
    </message>
</context>
<context>
    <name>Assistant</name>
    <message>
        <source>Er is nog geen opgeslagen spel (rewimode.txt en console.txt).</source>
        <translation>There is no saved game yet (rewimode.txt and console.txt).</translation>
    </message>
    <message>
        <source>Het opgeslagen spel kan niet worden gelezen: %1</source>
        <translation>The saved game cannot be read: %1</translation>
    </message>
</context>
<context>
    <name>AssistantWindow</name>
    <message>
        <source>Code voor de codemaker en het spel tegen de computer</source>
        <translation>Code for the code maker and the game against the computer</translation>
    </message>
    <message>
        <source>&amp;Nieuwe code</source>
        <translation>&amp;New code</translation>
    </message>
    <message>
        <source>&amp;Kies code</source>
        <translation>&amp;Choose code</translation>
    </message>
    <message>
        <source>&amp;Toon code</source>
        <translation>&amp;Show code</translation>
    </message>
    <message>
        <source>Hint voor de codebreker (na &quot;Opslaan&quot; in het spel)</source>
        <translation>Hint for the code breaker (after &quot;Save&quot; in the game)</translation>
    </message>
    <message>
        <source>K&amp;opieer</source>
        <translation>C&amp;opy</translation>
    </message>
    <message>
        <source>Er is al een bestand &quot;code&quot;.
Wil je het vervangen door de nieuwe code?</source>
        <translation>There is already a file &quot;code&quot;.
Do you want to replace it with the new code?</translation>
    </message>
    <message>
        <source>De code is niet vervangen.</source>
        <translation>The code was not replaced.</translation>
    </message>
    <message>
        <source>Nieuwe code geschreven in &quot;code&quot;.</source>
        <translation>New code written to &quot;code&quot;.</translation>
    </message>
    <message>
        <source>Er is nog geen code: kies &quot;Nieuwe code&quot; of &quot;Kies code&quot;.</source>
        <translation>There is no code yet: choose &quot;New code&quot; or &quot;Choose code&quot;.</translation>
    </message>
    <message>
        <source>Het bestand &quot;code&quot; is onbruikbaar: %1</source>
        <translation>The file &quot;code&quot; cannot be used: %1</translation>
    </message>
    <message>
        <source>Code: verborgen</source>
        <translation>Code: hidden</translation>
    </message>
    <message>
        <source>Code: %1</source>
        <translation>Code: %1</translation>
    </message>
    <message>
        <source>Bezig met rekenen...</source>
        <translation>Working it out...</translation>
    </message>
    <message>
        <source>rij %1: %2  %3</source>
        <translation>row %1: %2  %3</translation>
    </message>
    <message>
        <source>Nog geen pogingen.</source>
        <translation>No tries yet.</translation>
    </message>
    <message>
        <source>Codes die passen: %1</source>
        <translation>Codes that fit: %1</translation>
    </message>
    <message>
        <source>Volgende poging: !%1</source>
        <translation>Next try: !%1</translation>
    </message>
</context>
<context>
    <name>ChatLink</name>
    <message>
        <source>De verbinding is verbroken: de andere kant zei binnen %1 seconden niets.</source>
        <translation>The connection was closed: the other side said nothing within %1 seconds.</translation>
    </message>
    <message>
        <source>De andere speler is weg.</source>
        <translation>The other player has left.</translation>
    </message>
    <message>
        <source>De verbinding is verbroken: de andere kant stuurde een regel van meer dan %1 bytes.</source>
        <translation>The connection was closed: the other side sent a line of more than %1 bytes.</translation>
    </message>
    <message>
        <source>Bezet: de andere speler chat al met iemand anders.</source>
        <translation>Busy: the other player is already chatting with someone else.</translation>
    </message>
    <message>
        <source>De verbinding is verbroken: aan de andere kant is geen Kodarix Chat.</source>
        <translation>The connection was closed: there is no Kodarix Chat at the other side.</translation>
    </message>
    <message>
        <source>Niet verbonden</source>
        <translation>Not connected</translation>
    </message>
</context>
<context>
    <name>ChatWindow</name>
    <message>
        <source>speler</source>
        <translation>player</translation>
    </message>
    <message>
        <source>&amp;Naam:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Verbinden...</source>
        <translation>&amp;Connect...</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Ve&amp;rbreken</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>Gesprek</source>
        <translation>Conversation</translation>
    </message>
    <message>
        <source>Bericht</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Ver&amp;stuur</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>tegenspeler</source>
        <translation>opponent</translation>
    </message>
    <message>
        <source>Verbonden met %1</source>
        <translation>Connected to %1</translation>
    </message>
    <message>
        <source>%1 doet mee.</source>
        <translation>%1 joined.</translation>
    </message>
    <message>
        <source>%1 is weg.</source>
        <translation>%1 has left.</translation>
    </message>
    <message>
        <source>Wacht op tegenspeler op poort %1</source>
        <translation>Waiting for an opponent on port %1</translation>
    </message>
    <message>
        <source>Niet verbonden: op poort %1 luisteren lukt niet (%2).</source>
        <translation>Not connected: cannot listen on port %1 (%2).</translation>
    </message>
    <message>
        <source>Adres van de andere speler:</source>
        <translation>The other player&apos;s address:</translation>
    </message>
    <message>
        <source>Geef een adres op.</source>
        <translation>Give an address.</translation>
    </message>
    <message>
        <source>Verbinden met %1...</source>
        <translation>Connecting to %1...</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Niet verbonden: kies eerst &quot;Verbinden...&quot;, of wacht op de andere speler.</source>
        <translation>Not connected: choose &quot;Connect...&quot; first, or wait for the other player.</translation>
    </message>
    <message>
        <source>Dit bericht is te lang: meer dan %1 bytes.</source>
        <translation>This message is too long: more than %1 bytes.</translation>
    </message>
    <message>
        <source>%1 %2 (jij): %3</source>
        <translation>%1 %2 (you): %3</translation>
    </message>
    <message>
        <source>Kon niet verbinden met %1: %2</source>
        <translation>Could not connect to %1: %2</translation>
    </message>
</context>
<context>
    <name>CodeChooser</name>
    <message>
        <source>Kies code</source>
        <translation>Choose code</translation>
    </message>
    <message>
        <source>Klik vier kleuren, van links naar rechts.</source>
        <translation>Click four colours, from left to right.</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Gekozen: %1 van 4</source>
        <translation>Chosen: %1 of 4</translation>
    </message>
    <message>
        <source>&amp;Zelf scoren</source>
        <translation>&amp;Score it myself</translation>
    </message>
    <message>
        <source>Je geeft zelf de pinnen van elke poging; het spel controleert ze.</source>
        <translation>You give the pegs of each try yourself; the game checks them.</translation>
    </message>
    <message>
        <source>&amp;Willekeurig</source>
        <translation>&amp;Random</translation>
    </message>
</context>
<context>
    <name>Colours</name>
    <message>
        <source>leeg</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>groen</source>
        <translation>green</translation>
    </message>
    <message>
        <source>rood</source>
        <translation>red</translation>
    </message>
    <message>
        <source>blauw</source>
        <translation>blue</translation>
    </message>
    <message>
        <source>geel</source>
        <translation>yellow</translation>
    </message>
    <message>
        <source>oranje</source>
        <translation>orange</translation>
    </message>
    <message>
        <source>paars</source>
        <translation>purple</translation>
    </message>
    <message>
        <source>wit</source>
        <translation>white</translation>
    </message>
    <message>
        <source>zilver</source>
        <translation>silver</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>%1 staat niet naast het spel (%2).</source>
        <translation>%1 is not beside the game (%2).</translation>
    </message>
    <message>
        <source>Deze computer heeft geen programma om bestanden te openen (xdg-open).</source>
        <translation>This computer has no program to open files (xdg-open).</translation>
    </message>
    <message>
        <source>xdg-open kon het bestand niet openen (%1).</source>
        <translation>xdg-open could not open the file (%1).</translation>
    </message>
    <message>
        <source>%1 staat naast het spel, maar kan niet worden uitgevoerd (%2).</source>
        <translation>%1 is beside the game, but cannot be run (%2).</translation>
    </message>
    <message>
        <source>%1 stopte meteen, zonder melding.</source>
        <translation>%1 stopped at once, without a message.</translation>
    </message>
    <message>
        <source>%1 stopte meteen: %2</source>
        <translation>%1 stopped at once: %2</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Bevestigen</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>%1 is een symbolische koppeling: Kodarix schrijft er niet doorheen.</source>
        <translation>%1 is a symbolic link: Kodarix does not write through it.</translation>
    </message>
    <message>
        <source>Het bestand &quot;%1&quot; is geen gewoon bestand.</source>
        <translation>The file &quot;%1&quot; is not a regular file.</translation>
    </message>
    <message>
        <source>Het bestand &quot;%1&quot; is te groot: meer dan %2 bytes.</source>
        <translation>The file &quot;%1&quot; is too large: more than %2 bytes.</translation>
    </message>
    <message>
        <source>Het bestand &quot;code&quot; kon niet worden geschreven: %1</source>
        <translation>The file &quot;code&quot; could not be written: %1</translation>
    </message>
    <message>
        <source>Het opgeslagen spel verandert steeds; probeer het zo nog eens.</source>
        <translation>The saved game keeps changing; try again in a moment.</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>Spel is afgelopen!
Je verliest!
Tegenspeler kraakt je code.
Programma gaat sluiten.</source>
        <translation>Game over!
You lose!
Your opponent cracked your code.
The program will close.</translation>
    </message>
    <message>
        <source>Je wint!
Code is niet geraden.</source>
        <translation>You win!
The code was not guessed.</translation>
    </message>
    <message>
        <source>Code klopt!
Jij wint!</source>
        <translation>Code is right!
You win!</translation>
    </message>
    <message>
        <source>Spel Verzonden...</source>
        <translation>Game Sent...</translation>
    </message>
    <message>
        <source>verbonden..</source>
        <translation>connected..</translation>
    </message>
    <message>
        <source>Verborgen code ontvangen</source>
        <translation>Hidden code received</translation>
    </message>
    <message>
        <source>Spel is afgelopen!
Je verliest!
Tegenspeler kraakt je code.</source>
        <translation>Game over!
You lose!
Your opponent cracks your code.</translation>
    </message>
    <message>
        <source>
Jij krijgt 1 punt voor deze ronde.</source>
        <translation>
You get 1 point for this round.</translation>
    </message>
    <message>
        <source>
Jij krijgt %1 punten voor deze ronde.</source>
        <translation>
You get %1 points for this round.</translation>
    </message>
    <message>
        <source>
Tegenspeler krijgt 1 punt voor deze ronde.</source>
        <translation>
Your opponent gets 1 point for this round.</translation>
    </message>
    <message>
        <source>
Tegenspeler krijgt %1 punten voor deze ronde.</source>
        <translation>
Your opponent gets %1 points for this round.</translation>
    </message>
    <message>
        <source>pin</source>
        <translation>peg</translation>
    </message>
    <message>
        <source>pinnen</source>
        <translation>pegs</translation>
    </message>
    <message>
        <source>Die pinnen kloppen niet: rij %1 heeft %2 rode en %3 witte %4.</source>
        <translation>Those pegs are not right: row %1 has %2 red and %3 white %4.</translation>
    </message>
    <message>
        <source>De computer kraakte je code in 1 beurt.</source>
        <translation>The computer cracked your code in 1 try.</translation>
    </message>
    <message>
        <source>De computer kraakte je code in %1 beurten.</source>
        <translation>The computer cracked your code in %1 tries.</translation>
    </message>
    <message>
        <source>De computer kraakte je code niet.</source>
        <translation>The computer did not crack your code.</translation>
    </message>
</context>
<context>
    <name>Kodarix</name>
    <message>
        <source>Onbekende fout</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>Lan</name>
    <message>
        <source>de Avahi-daemon draait niet</source>
        <translation>the Avahi daemon is not running</translation>
    </message>
    <message>
        <source>de Avahi-daemon antwoordt niet</source>
        <translation>the Avahi daemon does not answer</translation>
    </message>
    <message>
        <source>de Avahi-daemon meldt: %1</source>
        <translation>the Avahi daemon reports: %1</translation>
    </message>
    <message>
        <source>de systeembus antwoordt niet</source>
        <translation>the system bus does not answer</translation>
    </message>
    <message>
        <source>er is geen systeembus (D-Bus)</source>
        <translation>there is no system bus (D-Bus)</translation>
    </message>
    <message>
        <source>de systeembus staat het niet toe</source>
        <translation>the system bus does not allow it</translation>
    </message>
</context>
<context>
    <name>Levels</name>
    <message>
        <source>6 kleuren met herhaling</source>
        <translation>6 colours with repeats</translation>
    </message>
    <message>
        <source>6 kleuren zonder herhaling</source>
        <translation>6 colours without repeats</translation>
    </message>
    <message>
        <source>8 kleuren zonder herhaling</source>
        <translation>8 colours without repeats</translation>
    </message>
    <message>
        <source>8 kleuren met herhaling</source>
        <translation>8 colours with repeats</translation>
    </message>
</context>
<context>
    <name>Match</name>
    <message>
        <source>De wedstrijd is afgebroken: de verbinding met de tegenspeler is verbroken.</source>
        <translation>The match is broken off: the connection with your opponent has ended.</translation>
    </message>
</context>
<context>
    <name>Notifications</name>
    <message>
        <source>%1 nieuwe berichten van %2</source>
        <translation>%1 new messages from %2</translation>
    </message>
    <message>
        <source>Kodarix Chat: %1</source>
        <translation>Kodarix Chat: %1</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--%1 needs a number from 1 to 65535, not &apos;%2&apos;</source>
        <translation>--%1 needs a number from 1 to 65535, not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>choose one option</source>
        <translation>choose one option</translation>
    </message>
    <message>
        <source>een codekraakspel voor twee spelers.</source>
        <translation>a two-player code-breaking game.</translation>
    </message>
    <message>
        <source>Luister naar de andere speler op TCP-poort N (1 tot 65535, standaard %1).</source>
        <translation>Listen for the other player on TCP port N (1 to 65535, default %1).</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Luister alleen op dit adres (standaard: op elk adres).</source>
        <translation>Listen on this address only (default: every address).</translation>
    </message>
    <message>
        <source>ADRES</source>
        <translation>ADDRESS</translation>
    </message>
    <message>
        <source>Vraag de router (UPnP of NAT-PMP) de poort door te sturen zolang het spel luistert, voor deze keer: wie het adres kent, kan dan vanaf internet verbinden.</source>
        <translation>Ask the router (UPnP or NAT-PMP) to forward the port while the game listens, for this run: anyone who knows the address can then connect from the internet.</translation>
    </message>
    <message>
        <source>Bewaar de bestanden van het spel (code, host.txt, het opgeslagen spel) in $XDG_DATA_HOME/kodarix in plaats van in de huidige map.</source>
        <translation>Keep the game&apos;s files (code, host.txt, the saved game) in $XDG_DATA_HOME/kodarix instead of the current directory.</translation>
    </message>
    <message>
        <source>maakt het bestand &quot;code&quot; voor Kodarix en stelt de volgende poging voor. Zonder optie opent het zijn venster; het werkt in de huidige map.</source>
        <translation>makes the &quot;code&quot; file for Kodarix and suggests the next try. Without an option it opens its window; it works in the current directory.</translation>
    </message>
    <message>
        <source>Schrijf een willekeurige code naar &quot;code&quot;, ook als daar al een staat.</source>
        <translation>Write a random code to &quot;code&quot;, replacing one that is there.</translation>
    </message>
    <message>
        <source>Druk de voorgestelde volgende poging voor het opgeslagen spel (rewimode.txt en console.txt) af als &quot;!&quot; en vier kleurletters. Afsluitstatus 1, met de reden op standaardfout, als er geen is.</source>
        <translation>Print the suggested next try for the saved game (rewimode.txt and console.txt) as &quot;!&quot; and four colour letters. Exit status 1, with the reason on standard error, when there is none.</translation>
    </message>
    <message>
        <source>twee spelers praten terwijl ze Kodarix over het netwerk spelen.</source>
        <translation>two players talk while they play Kodarix over the network.</translation>
    </message>
    <message>
        <source>Verbind meteen met de chat van de andere speler.</source>
        <translation>Connect to the other player&apos;s chat at once.</translation>
    </message>
    <message>
        <source>HOST[:POORT]</source>
        <translation>HOST[:PORT]</translation>
    </message>
    <message>
        <source>De naam die de andere speler ziet (standaard: de laatst gebruikte, anders de inlognaam).</source>
        <translation>The name the other player sees (default: the one used last, else the login name).</translation>
    </message>
    <message>
        <source>NAAM</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>De poort waarop Kodarix Chat luistert als het spel de chat start (standaard de poort van het spel plus 1, bij 1200 dus 1201).</source>
        <translation>The port Kodarix Chat listens on when the game starts the chat (default: the game&apos;s port plus 1, so 1201 for 1200).</translation>
    </message>
</context>
<context>
    <name>PeerLink</name>
    <message>
        <source>Regel langer dan %1 bytes.</source>
        <translation>Line longer than %1 bytes.</translation>
    </message>
    <message>
        <source>Verbinding gesloten midden in een regel.</source>
        <translation>Connection closed in the middle of a line.</translation>
    </message>
    <message>
        <source>Adres niet gevonden: %1</source>
        <translation>Address not found: %1</translation>
    </message>
    <message>
        <source>Geen verbinding binnen %1 seconden.</source>
        <translation>No connection within %1 seconds.</translation>
    </message>
    <message>
        <source>Poort %1 is al in gebruik, door een ander programma of een andere kopie van Kodarix. Start het spel met een andere poort, bijvoorbeeld: kodarix --port %2</source>
        <translation>Port %1 is already in use, by another program or another copy of Kodarix. Start the game with another port, for example: kodarix --port %2</translation>
    </message>
</context>
<context>
    <name>PeerOpponent</name>
    <message>
        <source>500-Onbekende Interne Fout</source>
        <translation>500-Unknown Internal Error</translation>
    </message>
</context>
<context>
    <name>PlayersDialog</name>
    <message>
        <source>Spelers in het netwerk</source>
        <translation>Players on the network</translation>
    </message>
    <message>
        <source>Gevonden spelers</source>
        <translation>Players found</translation>
    </message>
    <message>
        <source>&amp;Verbinden</source>
        <translation>&amp;Connect</translation>
    </message>
    <message>
        <source>Sluiten</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>(zonder naam)</source>
        <translation>(no name)</translation>
    </message>
    <message>
        <source>Zoeken in het netwerk is niet beschikbaar: %1.</source>
        <translation>Searching the network is not available: %1.</translation>
    </message>
    <message>
        <source>Kies een speler en klik op Verbinden.</source>
        <translation>Choose a player and click Connect.</translation>
    </message>
    <message>
        <source>Nog geen andere spelers gevonden. Wie in het netwerk luistert, verschijnt hier vanzelf.</source>
        <translation>No other players found yet. Whoever listens on the network shows up here by itself.</translation>
    </message>
    <message>
        <source>Zoeken naar andere spelers...</source>
        <translation>Looking for other players...</translation>
    </message>
    <message>
        <source> Er zijn meer dan %1 spelers gevonden; de lijst toont er %1.</source>
        <translation> More than %1 players were found; the list shows %1.</translation>
    </message>
</context>
<context>
    <name>ReadmeWindow</name>
    <message>
        <source>Leesmij - Kodarix</source>
        <translation>Read me - Kodarix</translation>
    </message>
    <message>
        <source>Leesmij</source>
        <translation>Read me</translation>
    </message>
    <message>
        <source>Het Leesmij-bestand kan niet worden gelezen: %1</source>
        <translation>The read-me file cannot be read: %1</translation>
    </message>
    <message>
        <source>Sluiten</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>ResultKeeper</name>
    <message>
        <source>De statistieken konden niet worden bijgewerkt: %1 is geen gewoon bestand.</source>
        <translation>The statistics could not be updated: %1 is not a regular file.</translation>
    </message>
    <message>
        <source>De statistieken konden niet worden bijgewerkt: de map %1 kan niet worden gemaakt.</source>
        <translation>The statistics could not be updated: the folder %1 cannot be created.</translation>
    </message>
    <message>
        <source>De statistieken konden niet worden bijgewerkt: een ander exemplaar van het spel houdt ze vast.</source>
        <translation>The statistics could not be updated: another copy of the game is holding them.</translation>
    </message>
    <message>
        <source>De statistieken konden niet worden bijgewerkt: er mag niet worden geschreven in %1.</source>
        <translation>The statistics could not be updated: writing to %1 is not allowed.</translation>
    </message>
    <message>
        <source>De statistieken konden niet worden bijgewerkt: %1 kan niet worden gemaakt.</source>
        <translation>The statistics could not be updated: %1 cannot be created.</translation>
    </message>
    <message>
        <source>De statistieken konden niet worden gelezen: %1</source>
        <translation>The statistics could not be read: %1</translation>
    </message>
    <message>
        <source>De statistieken zijn beschadigd; ze tellen opnieuw vanaf nul zodra er een spel bij komt.</source>
        <translation>The statistics are damaged; they will count again from zero as soon as a game is added.</translation>
    </message>
    <message>
        <source>De statistieken waren beschadigd en tellen opnieuw vanaf nul. Het oude bestand is bewaard als %1.</source>
        <translation>The statistics were damaged and count again from zero. The old file has been kept as %1.</translation>
    </message>
    <message>
        <source>De statistieken waren beschadigd en tellen opnieuw vanaf nul.</source>
        <translation>The statistics were damaged and count again from zero.</translation>
    </message>
    <message>
        <source>De statistieken konden niet worden bewaard: %1</source>
        <translation>The statistics could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>Router</name>
    <message>
        <source>%1 (UPnP-fout %2)</source>
        <translation>%1 (UPnP error %2)</translation>
    </message>
    <message>
        <source>onbekende fout</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>versie niet ondersteund (NAT-PMP-code 1)</source>
        <translation>version not supported (NAT-PMP code 1)</translation>
    </message>
    <message>
        <source>niet toegestaan (NAT-PMP-code 2)</source>
        <translation>not allowed (NAT-PMP code 2)</translation>
    </message>
    <message>
        <source>geen verbinding met internet (NAT-PMP-code 3)</source>
        <translation>no connection to the internet (NAT-PMP code 3)</translation>
    </message>
    <message>
        <source>geen plaats voor meer poorten (NAT-PMP-code 4)</source>
        <translation>no room for more ports (NAT-PMP code 4)</translation>
    </message>
    <message>
        <source>opdracht niet ondersteund (NAT-PMP-code 5)</source>
        <translation>request not supported (NAT-PMP code 5)</translation>
    </message>
    <message>
        <source>NAT-PMP-fout %1</source>
        <translation>NAT-PMP error %1</translation>
    </message>
    <message>
        <source>de poort is al in gebruik</source>
        <translation>the port is already in use</translation>
    </message>
</context>
<context>
    <name>Rules</name>
    <message>
        <source>Read beyond end of file</source>
        <translation>Read beyond end of file</translation>
    </message>
    <message>
        <source>Het bestand &quot;code&quot; is ongeldig: kleur %1 is %2, maar moet 1 tot en met 8 zijn.</source>
        <translation>The file &quot;code&quot; is not valid: colour %1 is %2, but must be 1 to 8.</translation>
    </message>
    <message>
        <source>Een code heeft vier kleuren.</source>
        <translation>A code has four colours.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is geen kleur.</source>
        <translation>&apos;%1&apos; is not a colour.</translation>
    </message>
    <message>
        <source>Ongeldig poortnummer: %1</source>
        <translation>Invalid port number: %1</translation>
    </message>
    <message>
        <source>Ongeldig adres: %1</source>
        <translation>Invalid address: %1</translation>
    </message>
</context>
<context>
    <name>Solver</name>
    <message>
        <source>Het spel is al gewonnen: rij %1 heeft vier rode pinnen.</source>
        <translation>The game is already won: row %1 has four red pegs.</translation>
    </message>
    <message>
        <source> samen met rij %1</source>
        <translation> together with row %1</translation>
    </message>
    <message>
        <source> samen met de rijen ervoor</source>
        <translation> together with the rows before it</translation>
    </message>
    <message>
        <source>Rij %1 kan niet: geen code geeft deze pinnen%2.</source>
        <translation>Row %1 is impossible: no code gives these pegs%2.</translation>
    </message>
</context>
<context>
    <name>StatisticsDialog</name>
    <message>
        <source>1 poging</source>
        <translation>1 try</translation>
    </message>
    <message>
        <source>%1 pogingen</source>
        <translation>%1 tries</translation>
    </message>
    <message>
        <source>%1 gewonnen, %2 verloren</source>
        <translation>%1 won, %2 lost</translation>
    </message>
    <message>
        <source>Gewonnen per aantal pogingen</source>
        <translation>Wins by number of tries</translation>
    </message>
    <message>
        <source>Statistieken</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Tegen de computer</source>
        <translation>Against the computer</translation>
    </message>
    <message>
        <source>Gespeeld</source>
        <translation>Played</translation>
    </message>
    <message>
        <source>Gewonnen</source>
        <translation>Won</translation>
    </message>
    <message>
        <source>Verloren</source>
        <translation>Lost</translation>
    </message>
    <message>
        <source>Gewonnen van de gespeelde</source>
        <translation>Share of games won</translation>
    </message>
    <message>
        <source>Gemiddeld aantal pogingen bij winst</source>
        <translation>Average tries for a win</translation>
    </message>
    <message>
        <source>Minste pogingen bij winst</source>
        <translation>Fewest tries for a win</translation>
    </message>
    <message>
        <source>Gewonnen zonder tip</source>
        <translation>Won without a tip</translation>
    </message>
    <message>
        <source>Gewonnen per aantal pogingen:</source>
        <translation>Wins by number of tries:</translation>
    </message>
    <message>
        <source>Via het netwerk</source>
        <translation>Over the network</translation>
    </message>
    <message>
        <source>Als codebreker</source>
        <translation>As code breaker</translation>
    </message>
    <message>
        <source>Als codemaker</source>
        <translation>As code maker</translation>
    </message>
    <message>
        <source>&amp;Wissen</source>
        <translation>&amp;Clear</translation>
    </message>
    <message>
        <source>Sluiten</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Alle statistieken wissen? Dit kan niet ongedaan worden gemaakt.</source>
        <translation>Clear all statistics? This cannot be undone.</translation>
    </message>
    <message>
        <source>Code van de dag</source>
        <translation>Code of the day</translation>
    </message>
    <message>
        <source>De computer kraakt jouw code</source>
        <translation>The computer breaks your code</translation>
    </message>
    <message>
        <source>&amp;Spellen:</source>
        <translation>&amp;Games:</translation>
    </message>
    <message>
        <source>Snelste winst</source>
        <translation>Fastest win</translation>
    </message>
    <message>
        <source>Gemiddelde tijd bij winst</source>
        <translation>Average time for a win</translation>
    </message>
    <message>
        <source>Laatste dag</source>
        <translation>Last day</translation>
    </message>
    <message>
        <source>Wedstrijden gespeeld</source>
        <translation>Matches played</translation>
    </message>
    <message>
        <source>Wedstrijden</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>%1 gewonnen, %2 verloren, %3 gelijk, %4 afgebroken</source>
        <translation>%1 won, %2 lost, %3 drawn, %4 broken off</translation>
    </message>
    <message>
        <source>Door de computer gekraakt per aantal pogingen:</source>
        <translation>Broken by the computer, by number of tries:</translation>
    </message>
    <message>
        <source>Door de computer gekraakt per aantal pogingen</source>
        <translation>Broken by the computer, by number of tries</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Versie %1 beta</source>
        <translation>Version %1 beta</translation>
    </message>
    <message>
        <source>Copyright © 2026 de makers van Kodarix</source>
        <translation>Copyright © 2026 the makers of Kodarix</translation>
    </message>
    <message>
        <source>Vrije software onder de GNU GPL, versie 3 of later.
Vragen en opmerkingen: zie het Leesmij-bestand.</source>
        <translation>Free software under the GNU GPL, version 3 or later.
Questions and comments: see the read-me file.</translation>
    </message>
</context>
<context>
    <name>TForm19</name>
    <message>
        <source>%1 kan niet starten: %2</source>
        <translation>%1 cannot start: %2</translation>
    </message>
    <message>
        <source>Console geschiedenis is veranderd.
Wil je de gegevens opslaan?</source>
        <translation>Console history has changed.
Do you want to save the data?</translation>
    </message>
    <message>
        <source>IP-adres</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Server adres om naar te verbinden: </source>
        <translation>Server address to connect to: </translation>
    </message>
    <message>
        <source>&gt;&gt;&gt;kon niet verbinden: </source>
        <translation>&gt;&gt;&gt;could not connect: </translation>
    </message>
    <message>
        <source>Already connected.</source>
        <translation>Already connected.</translation>
    </message>
    <message>
        <source>Verbinden met %1...</source>
        <translation>Connecting to %1...</translation>
    </message>
    <message>
        <source>Annuleren</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>De coderegel: typ ! en vier kleurletters, bijvoorbeeld !rgby, en druk op Enter om de poging toe te voegen.
Kleurletters: %1.</source>
        <translation>The code line: type ! and four colour letters, for example !rgby, and press Enter to add the try.
Colour letters: %1.</translation>
    </message>
    <message>
        <source>De teller: het nummer van de rij waar de volgende poging komt.</source>
        <translation>The counter: the number of the row where the next try goes.</translation>
    </message>
    <message>
        <source>Toevoegen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Voegt de code uit de coderegel toe als poging in de huidige rij (of druk op Enter in de coderegel).</source>
        <translation>Adds the code of the code line as a try in the current row (or press Enter in the code line).</translation>
    </message>
    <message>
        <source>Plakken</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Plakt een code van het klembord in de coderegel; met &quot;Plakken met toevoegen&quot; aan wordt die meteen als poging toegevoegd.</source>
        <translation>Pastes a code from the clipboard into the code line; with &quot;Paste with adding&quot; on, it is added as a try at once.</translation>
    </message>
    <message>
        <source>rij %1, %2 %3</source>
        <translation>row %1, %2 %3</translation>
    </message>
    <message>
        <source>plaats</source>
        <translation>place</translation>
    </message>
    <message>
        <source>pin</source>
        <translation>peg</translation>
    </message>
    <message>
        <source>Klik in de huidige rij voor de volgende kleur: met zeven klikken komen alle acht kleuren langs. Klik met de rechterknop om de poging toe te voegen.</source>
        <translation>Click in the current row for the next colour: seven clicks go through all eight colours. Click with the right button to add the try.</translation>
    </message>
    <message>
        <source>Een rode pin: goede kleur op de goede plaats. Een witte pin: goede kleur op een andere plaats.</source>
        <translation>A red peg: right colour in the right place. A white peg: right colour in another place.</translation>
    </message>
    <message>
        <source>&amp;Bestand</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Luisteren</source>
        <translation>&amp;Listen</translation>
    </message>
    <message>
        <source>&amp;Verbinden...</source>
        <translation>&amp;Connect...</translation>
    </message>
    <message>
        <source>Spelers in het &amp;netwerk...</source>
        <translation>Players on the &amp;network...</translation>
    </message>
    <message>
        <source>Ve&amp;rbinding Verbreken</source>
        <translation>&amp;Disconnect</translation>
    </message>
    <message>
        <source>&amp;Open chatten</source>
        <translation>Open c&amp;hat</translation>
    </message>
    <message>
        <source>Open &amp;Kodarix Assistent</source>
        <translation>Open Kodarix &amp;Assistant</translation>
    </message>
    <message>
        <source>&amp;Alles Wissen</source>
        <translation>Clea&amp;r All</translation>
    </message>
    <message>
        <source>La&amp;den</source>
        <translation>L&amp;oad</translation>
    </message>
    <message>
        <source>Op&amp;slaan</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Bereikbaar via internet</source>
        <translation>Reachable from the &amp;internet</translation>
    </message>
    <message>
        <source>&amp;Mijn adres...</source>
        <translation>&amp;My address...</translation>
    </message>
    <message>
        <source>&amp;Spelen</source>
        <translation>&amp;Play</translation>
    </message>
    <message>
        <source>Code&amp;maker/ Zend Nieuw Spel</source>
        <translation>Code &amp;maker/ Send New Game</translation>
    </message>
    <message>
        <source>Code&amp;breker</source>
        <translation>Code &amp;breaker</translation>
    </message>
    <message>
        <source>&amp;Plakken met toevoegen</source>
        <translation>&amp;Paste with adding</translation>
    </message>
    <message>
        <source>&amp;Kleurletters</source>
        <translation>Colour &amp;letters</translation>
    </message>
    <message>
        <source>&amp;Nieuw spel tegen de computer</source>
        <translation>&amp;New game against the computer</translation>
    </message>
    <message>
        <source>&amp;Tip</source>
        <translation>&amp;Tip</translation>
    </message>
    <message>
        <source>&amp;Statistieken...</source>
        <translation>&amp;Statistics...</translation>
    </message>
    <message>
        <source>&amp;Tegenspeler</source>
        <translation>&amp;Opponent</translation>
    </message>
    <message>
        <source>&amp;Computer</source>
        <translation>&amp;Computer</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Laat Leesmij bestand zien</source>
        <translation>&amp;Show read-me file</translation>
    </message>
    <message>
        <source>&amp;Over</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Er is een tegenspeler verbonden. Toch een spel tegen de computer beginnen? Zijn pogingen tellen daarin niet mee.</source>
        <translation>An opponent is connected. Start a game against the computer anyway? Their tries do not count in it.</translation>
    </message>
    <message>
        <source>Deze poging kreeg geen pinnen: er is nog geen verborgen code. Ctrl+N begint een spel tegen de computer.</source>
        <translation>This try got no pegs: there is no hidden code yet. Ctrl+N starts a game against the computer.</translation>
    </message>
    <message>
        <source>Een poging is ! en vier kleurletters, bijvoorbeeld !rgby (Ctrl+A en typen vervangt de coderegel).</source>
        <translation>A try is ! and four colour letters, for example !rgby (Ctrl+A and typing replaces the code line).</translation>
    </message>
    <message>
        <source>Dit spel is afgelopen. Ctrl+N, of een nieuwe code, begint het volgende.</source>
        <translation>This game is over. Ctrl+N, or a new code, starts the next one.</translation>
    </message>
    <message>
        <source>Ctrl+N: een spel tegen de computer. Tegen een ander: Bestand, Verbinden... of Spelers in het netwerk...</source>
        <translation>Ctrl+N: a game against the computer. Against someone else: File, Connect... or Players on the network...</translation>
    </message>
    <message>
        <source>Bij het afmelden van de computer was de console geschiedenis veranderd en kon het spel niets vragen; het heeft haar apart bewaard.
Wil je haar nu opslaan en laden?</source>
        <translation>When the computer logged off, the console history had changed and the game could ask nothing; it kept the history aside.
Do you want to save and load it now?</translation>
    </message>
    <message>
        <source>
Nog een wedstrijd?</source>
        <translation>
Another match?</translation>
    </message>
    <message>
        <source>De wedstrijd is uit na %1 rondes: jij wint met %2 tegen %3.</source>
        <translation>The match is over after %1 rounds: you win by %2 to %3.</translation>
    </message>
    <message>
        <source>De wedstrijd is uit na %1 rondes: tegenspeler wint met %2 tegen %3.</source>
        <translation>The match is over after %1 rounds: your opponent wins by %2 to %3.</translation>
    </message>
    <message>
        <source>De wedstrijd is uit na %1 rondes: gelijkspel, %2 tegen %3.</source>
        <translation>The match is over after %1 rounds: a draw, %2 to %3.</translation>
    </message>
    <message>
        <source>Er loopt een wedstrijd met de tegenspeler. Die wordt dan afgebroken. Toch doorgaan?</source>
        <translation>A match with your opponent is under way. It will be broken off. Go on anyway?</translation>
    </message>
    <message>
        <source>&amp;Wedstrijd</source>
        <translation>M&amp;atch</translation>
    </message>
    <message>
        <source>Wedstrijd b&amp;eëindigen</source>
        <translation>&amp;End match</translation>
    </message>
    <message>
        <source>Wedstrijd, ronde %1: jij %2, tegenspeler %3</source>
        <translation>Match, round %1: you %2, opponent %3</translation>
    </message>
    <message>
        <source>Ronde %1 is uit: jij %2, tegenspeler %3.
Nog een ronde? Nee beëindigt de wedstrijd.</source>
        <translation>Round %1 is over: you %2, opponent %3.
Another round? No ends the match.</translation>
    </message>
    <message>
        <source>Je code: %1 (%2).</source>
        <translation>Your code: %1 (%2).</translation>
    </message>
    <message>
        <source>Computer &amp;raadt mijn code...</source>
        <translation>Computer &amp;guesses my code...</translation>
    </message>
    <message>
        <source>Mijn code &amp;tonen</source>
        <translation>&amp;Show my code</translation>
    </message>
    <message>
        <source>Scoren</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Geef de pinnen van rij %1: klik de pinnen aan en druk op Enter.</source>
        <translation>Give the pegs of row %1: click the pegs and press Enter.</translation>
    </message>
    <message>
        <source>De computer raadt je code (Tegenspeler, Mijn code tonen).</source>
        <translation>The computer is guessing your code (Opponent, Show my code).</translation>
    </message>
    <message>
        <source>De computer raadt nu je code: een eigen poging telt hier niet.</source>
        <translation>The computer is guessing your code now: a try of your own does not count here.</translation>
    </message>
    <message>
        <source>&amp;Niveau</source>
        <translation>&amp;Level</translation>
    </message>
    <message>
        <source>&amp;Standaard: 8 kleuren met herhaling</source>
        <translation>&amp;Standard: 8 colours with repeats</translation>
    </message>
    <message>
        <source>&amp;Bordspel: 6 kleuren met herhaling</source>
        <translation>&amp;Board game: 6 colours with repeats</translation>
    </message>
    <message>
        <source>&amp;6 kleuren zonder herhaling</source>
        <translation>&amp;6 colours without repeats</translation>
    </message>
    <message>
        <source>&amp;8 kleuren zonder herhaling</source>
        <translation>&amp;8 colours without repeats</translation>
    </message>
    <message>
        <source>Spel nummer</source>
        <translation>Game number</translation>
    </message>
    <message>
        <source>Het nummer van het spel, %1 tot en met %2 (niveau: %3):</source>
        <translation>The game&apos;s number, %1 to %2 (level: %3):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is geen spelnummer: een spelnummer is %2 tot en met %3.</source>
        <translation>&quot;%1&quot; is no game number: a game number is %2 to %3.</translation>
    </message>
    <message>
        <source>Speeltijd %1</source>
        <translation>Playing time %1</translation>
    </message>
    <message>
        <source>Code van de dag %1, %2</source>
        <translation>Code of the day %1, %2</translation>
    </message>
    <message>
        <source>Spel %1, %2</source>
        <translation>Game %1, %2</translation>
    </message>
    <message>
        <source>A&amp;fsluiten</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Geluid</source>
        <translation>So&amp;und</translation>
    </message>
    <message>
        <source>&amp;Alleen</source>
        <translation>&amp;Alone</translation>
    </message>
    <message>
        <source>Spel &amp;nummer...</source>
        <translation>Game &amp;number...</translation>
    </message>
    <message>
        <source>Code van de &amp;dag</source>
        <translation>Code of the &amp;day</translation>
    </message>
    <message>
        <source>&amp;Opgeven</source>
        <translation>&amp;Give up</translation>
    </message>
</context>
<context>
    <name>TFrame23</name>
    <message>
        <source>Spel is afgelopen</source>
        <translation>Game over</translation>
    </message>
    <message>
        <source>  Je verliest!</source>
        <translation>  You lose!</translation>
    </message>
    <message>
        <source>  Verborgen code is:</source>
        <translation>  Hidden code is:</translation>
    </message>
    <message>
        <source>verborgen code, plaats %1</source>
        <translation>hidden code, place %1</translation>
    </message>
    <message>
        <source>Tegenspeler krijgt %1 punten.</source>
        <translation>Your opponent gets %1 points.</translation>
    </message>
</context>
<context>
    <name>WaitingFiles</name>
    <message>
        <source>De statistieken konden niet worden bijgewerkt: %1 kan niet worden hernoemd of verwijderd.</source>
        <translation>The statistics could not be updated: %1 cannot be renamed or removed.</translation>
    </message>
    <message>
        <source>Uitslagen die nog moesten worden bewaard, waren beschadigd en tellen niet mee. Het bestand is bewaard als %1.</source>
        <translation>Results that were still to be saved were damaged and do not count. The file has been kept as %1.</translation>
    </message>
</context>
</TS>
