// Run by the installer before it changes anything, when a version is installed. A running program keeps its .exe
// (and, once it has calculated, its tables) open; Windows Installer would then replace those files only at the next
// restart, leaving old and new files mixed until then. Sets PROGRAMAABERTO to the name of the first of our programs
// found running, in any session, so that the launch condition refuses with a message.
function verificaProgramaAberto() {
  var pasta = String(Session.Property("PASTAINSTALADA")).toLowerCase();
  var nomes = ["apuradorDifal.exe", "calculadoraDifal.exe", "conferirDifal.exe"];
  var wmi = new ActiveXObject("WbemScripting.SWbemLocator").ConnectServer(".", "root\\cimv2");
  for (var i = 0; i < nomes.length; i++) {
    var processos = wmi.ExecQuery("SELECT * FROM Win32_Process WHERE Name = '" + nomes[i] + "'");
    // Walked by index: Wine's Enumerator refuses a WMI set.
    for (var j = 0; j < processos.Count; j++) {
      if (!deOutraPasta(processos.ItemIndex(j), pasta)) {
        Session.Property("PROGRAMAABERTO") = nomes[i];
        return 1;
      }
    }
  }
  return 1;
}

// A copy started from elsewhere (the portable zip) holds none of our files. Where the path cannot be read (another
// user's process, or a system that does not give it), the process counts as ours.
function deOutraPasta(processo, pasta) {
  var caminho;
  try {
    caminho = processo.ExecutablePath;
  } catch (e) {
    return false;
  }
  if (caminho === null || caminho === undefined || String(caminho) === "") {
    return false;
  }
  return String(caminho).toLowerCase().indexOf(pasta) !== 0;
}
