// Print job control. A recorded job: the producer sets FileSpool to 1, IniziaStampa, sets the
// font, the page size where it lays out by it and the cell, IntestazionePagina for the first
// page where it writes one, draws with the primitives, NuovaPagina at each page break,
// FineStampa, sets FileSpool to 0 and opens the preview. A direct print leaves FileSpool at 0:
// the primitives draw on the printer, NuovaPagina starts a printer page and FineStampa sends
// the document. Failures (a folder that cannot be written, a full disk, a page file gone) are
// Errore for the producer's command.
#pragma once

namespace gravo {

class LavoroStampa;

// Starts a recorded job: page 0, empty, open for recording, the previous job's pages deleted.
// Writes no record.
void IniziaStampa(LavoroStampa& lavoro);

// While recording, the page header: the job's cell and the font last set while recording.
// Otherwise nothing.
void IntestazionePagina(LavoroStampa& lavoro);

// While recording, closes the page and opens the next one with its header (and the colours
// in force, when the job has set any); otherwise the printer starts a new page.
void NuovaPagina(LavoroStampa& lavoro);

// Not recording: the printer's document is sent. Recording: the page is closed, and when it
// holds nothing that draws (a page break after the last drawing leaves it so) it is dropped
// and PaginaCorrente goes back by one. FileSpool is left to the producer.
void FineStampa(LavoroStampa& lavoro);

// Prints the recorded pages prima to ultima (counted from 1, both included) on the printer,
// one sheet each, and ends the document; nothing when prima is past ultima. Leaves FileSpool
// and FattoreZoom at 0. A failure throws the printer's document away and reaches the caller.
void StampaPagine(LavoroStampa& lavoro, int prima, int ultima);

// Deletes the page files of the job.
void EliminaPagine(LavoroStampa& lavoro);

// LarghezzaStampante and AltezzaStampante from the printer's page, in whole twips.
void LeggiDimensioniStampante(LavoroStampa& lavoro);

} // namespace gravo
