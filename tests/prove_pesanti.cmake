# Read by ctest after the discovered lists of the two test programs: the tests that run many
# copies of the program killed at each step, traced by strace, or beside outside writers each
# keep several processors busy for tens of seconds. Run side by side on a machine busy with
# other work they took minutes each, past the default limit: they take turns among themselves
# (a lock of ctest's own; the other tests still run beside them) and have a longer limit.
set(_gravo_prove_pesanti
  "^EsportazioneInterrotta\\.(UccisaAOgniPasso|RipristinoUccisoAOgniChiamata)"
  "^EsportazioniSovrapposte\\."
  "^EsportazioniSottoCarico\\."
  "^SostituzioneInterrotta\\.(UccisaAOgniPasso|RipristinoUccisoAOgniPasso|UccisaACaso)"
  "^ScrittoreShpTest\\.(RipristinoUccisoAOgniChiamata|UnaScritturaUccisa|DueCopie)"
  "^EsclusivaCondivisaTest\\.SottoCarico"
  "^Comandi/RiscritturaUccisa\\."
  "^DuplicaUccisa\\."
  "(^|/)BloccoFileCarico\\."
  "^LavoroCondivisoTest\\."
  "^TemiCondivisi\\.(UnaScritturaUccisaDiUnAltroFermaSoloIlSuoTema|FifoOCollegamento)"
)
foreach(_gravo_prova IN LISTS gravo_core_tests_TESTS gravo_ui_tests_TESTS)
  foreach(_gravo_schema IN LISTS _gravo_prove_pesanti)
    if(_gravo_prova MATCHES "${_gravo_schema}")
      set_tests_properties("${_gravo_prova}" PROPERTIES
        RESOURCE_LOCK gravo_processi_pesanti TIMEOUT 1200)
      break()
    endif()
  endforeach()
endforeach()
