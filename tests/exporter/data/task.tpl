Task <?QZ:MB:Task.Name?> of <?QZ:MB:Task.Matrix.Name?>
<?QZ:Loop:HypothesisInGroup?><?QZ:MB:HypothesisInGroup.Ord?>: a=<?QZ:MB:HypothesisInGroup.FreqA?> weight <?QZ:MB:HypothesisInGroup.Weight?>
<?QZ:EndLoop:HypothesisInGroup?>end
